#include "flow/EndSceneManager.h"

#include <optional>

#include "engine/core/Kinds.h"
#include "engine/core/Object.h"
#include "engine/core/Platform.h"
#include "engine/core/Saturate.h"
#include "engine/core/Services.h"
#include "engine/core/Time.h"
#include "engine/platform/KeyValueStore.h"
#include "flow/LevelTotal.h"
#include "flow/SaveData.h"
#include "flow/TestLevel.h"
#include "player/ParseDecimal.h"
#include "player/Player.h"
#include "presentation/CanvasManager.h"

FP_REGISTER_KIND(game::EndSceneManager)

namespace game {

namespace {

// The frame name of "<sheet>/<frame>".
std::string SpriteNameOf(const engine::SpriteRef& s) {
  const size_t slash = s.path.rfind('/');
  return slash == std::string::npos ? s.path : s.path.substr(slash + 1);
}

void SetText(const EndSceneManager::Label& label, const std::string& text) {
  if (label) label->text = text;
}

void SetShown(const engine::ObjectHandle& o, bool shown) {
  if (o) o->SetActive(shown);
}

}  // namespace

std::string TallyRowText(int32_t points, int32_t count) {
  return std::to_string(points) + (count < 10 ? "x0" : "x") + std::to_string(count);
}

std::string MountainText(int32_t n) {
  return (n > 9 ? "MOUNTAIN " : "MOUNTAIN 0") + std::to_string(n);
}

void EndSceneManager::Fields(engine::FieldVisitor& v) {
  v("save", save);
  v("anim", anim);
  v("pickUpImage", pickUpImage);
  v("pickUpSprites", pickUpSprites);
  v("pickUpText", pickUpText);
  v("icePartText", icePartText);
  v("birdCount", birdCount);
  v("brickCountText", brickCountText);
  v("bonusScoreText", bonusScoreText);
  v("bonusSituationText", bonusSituationText);
  v("levelNoText", levelNoText);
  v("totalPointText", totalPointText);
  v("highScoreText", highScoreText);
  v("pickUp", pickUp);
  v("ice", ice);
  v("bird", bird);
  v("brick", brick);
  v("total", total);
  v("clipPlayed", clipPlayed);
  v("source", source);
  v("cryClip", cryClip);
  v("jumpClip", jumpClip);
  v("statClip", statClip);
  v("levelClearedText", levelClearedText);
  v("gameOverText", gameOverText);
  v("watchAdText", watchAdText);
  v("timeUpText", timeUpText);
  v("allClimbedText", allClimbedText);
}

// Reads the save file anew on each call, so a number saved a moment ago is seen at once; the
// holder, then 1, serves only when no record can be read.
int32_t EndSceneManager::StoredLevelNo() const {
  const std::optional<GameData> record = SaveData::LoadGame(services());
  return record ? record->levelNo : (save ? save->levelNo : 1);
}

int32_t EndSceneManager::StoredHighScore() const {
  const std::optional<GameData> record = SaveData::LoadGame(services());
  return record ? record->highScore : (save ? save->highScore : 0);
}

void EndSceneManager::Start() {
  engine::Services& s = services();
  if (s.time) s.time->SetTimeScale(1);
  // Whatever the level left paused, what is heard is what the sound switch says.
  engine::audio::AudioListener::SetPause(s, false);
  save = object().Get<SaveManager>();
  source = object().Get<engine::audio::AudioSource>();

  const engine::KeyValueStore* store = s.store;
  const std::string pickUpName = store ? store->GetString("PickUpName") : std::string();
  for (const engine::SpriteRef& sprite : pickUpSprites)
    if (SpriteNameOf(sprite).find(pickUpName) != std::string::npos && pickUpImage)
      pickUpImage->sprite = sprite;

  const LevelCounts counts = ReadLevelCounts(store);
  SetText(pickUpText, TallyRowText(counts.pickUpValue, counts.pickUpCount));
  SetText(icePartText, TallyRowText(400, counts.icePartCount));
  SetText(birdCount, TallyRowText(800, counts.birdCount));
  SetText(brickCountText, TallyRowText(10, counts.brickCount));

  if (CanvasManager::winnerBonus) {
    SetText(bonusSituationText, "WINNER BONUS !");
    SetText(bonusScoreText, std::to_string(counts.bonusPoint));
    if (anim) anim->Play("PlayerBonus");
  } else {
    if (anim) anim->Play("PlayerNoBonus");
    SetText(bonusSituationText, "NO BONUS !");
    SetText(bonusScoreText, "");
  }

  SetText(levelNoText, Practice() ? std::string(kPracticeName) : MountainText(LevelPlayed()));

  const int32_t levelTotal = LevelTotal(counts, CanvasManager::winnerBonus);
  SetText(totalPointText, std::to_string(levelTotal));

  // A won level saved its total with the next level and the score when it was won, all in one
  // record (adding it here again would count it twice); the test level saves nothing. Every
  // other ending adds the total to the running total now.
  int32_t highScore = StoredHighScore();
  if (!Player::levelCleared && !Practice()) {
    highScore = engine::SaturatedAdd(highScore, levelTotal);
    if (save) {
      save->highScore = highScore;
      SaveData::SaveGame(*save);
    }
  }
  SetText(highScoreText, std::to_string(highScore));

  StartSequence(EnableStats());

  const bool gameOver = Player::life < 0;
  SetShown(gameOverText, gameOver);
  SetShown(levelClearedText, !gameOver && Player::levelCleared);
  SetShown(timeUpText, !gameOver && !Player::levelCleared);
  SetShown(watchAdText, gameOver && !Practice() && StoredLevelNo() >= 2);
  SetShown(allClimbedText, LastLevelCleared());
}

int32_t EndSceneManager::LevelPlayed() const {
  const engine::SceneControl* scenes = services().scenes;
  if (scenes)
    if (const std::optional<int32_t> n = ParseDecimal(scenes->PreviousSceneName())) return *n;
  // Opened by itself: the saved number, which a win has moved on to the next level.
  const int32_t stored = StoredLevelNo();
  return Player::levelCleared ? engine::SaturatedAdd(stored, -1) : stored;
}

bool EndSceneManager::Practice() const {
  const engine::SceneControl* scenes = services().scenes;
  return scenes && scenes->PreviousSceneName() == kTestLevel;
}

bool EndSceneManager::LastLevelCleared() const {
  const engine::SceneControl* scenes = services().scenes;
  return Player::levelCleared && Player::life >= 0 && !Practice() && scenes &&
         !scenes->SceneExists(std::to_string(StoredLevelNo()));
}

void EndSceneManager::ShowRow(const engine::ObjectHandle& row) {
  SetShown(row, true);
  if (source) source->PlayOneShot(statClip);
}

engine::Task EndSceneManager::EnableStats() {
  co_await engine::WaitGame(0.5f);
  ShowRow(pickUp);
  co_await engine::WaitGame(0.5f);
  ShowRow(ice);
  co_await engine::WaitGame(0.5f);
  ShowRow(bird);
  co_await engine::WaitGame(0.5f);
  ShowRow(brick);
  co_await engine::WaitGame(0.5f);
  ShowRow(total);
  co_await engine::WaitGame(2.0f);
  if (Practice() || LastLevelCleared()) {
    if (services().scenes) services().scenes->LoadScene("Entry");
  } else if (Player::life >= 0) {
    LoadLevel(StoredLevelNo());
  } else if (StoredLevelNo() <= 1) {
    if (services().scenes) services().scenes->LoadScene("Entry");
  }
  // Otherwise the game-over panel's buttons decide.
}

// clipPlayed lets one clip sequence run at a time. The sequence clears it after playing, so a
// later Update starts another and the clip repeats about every half second while the scene lasts.
void EndSceneManager::Update() {
  if (clipPlayed) return;
  clipPlayed = true;
  StartSequence(CanvasManager::winnerBonus ? PlayJump() : PlayCry());
}

engine::Task EndSceneManager::PlayJump() {
  co_await engine::WaitGame(0.5f);
  if (source) source->PlayOneShot(jumpClip);
  clipPlayed = false;
}

engine::Task EndSceneManager::PlayCry() {
  co_await engine::WaitGame(0.5f);
  if (source) source->PlayOneShot(cryClip);
  clipPlayed = false;
}

bool EndSceneManager::Call(const std::string& op) {
  if (op == "NoWatch")
    NoWatch();
  else if (op == "WatchAdTest")
    WatchAdTest();
  else
    return false;
  return true;
}

void EndSceneManager::LoadLevel(int32_t levelNo) {
  if (services().scenes) services().scenes->LoadScene(std::to_string(levelNo));
}

// Goes back to the mountain just played: a stored 8 becomes 7 and scene 7 loads. The save has to
// come first, since the number to load is read back from the file.
void EndSceneManager::NoWatch() {
  if (save) {
    save->levelNo = engine::SaturatedAdd(save->levelNo, -1);
    SaveData::SaveGame(*save);
  }
  LoadLevel(StoredLevelNo());
}

// Leaves the record alone, so the player goes on to the stored level: with 8 stored, scene 8.
void EndSceneManager::WatchAdTest() {
  LoadLevel(StoredLevelNo());
}

}  // namespace game
