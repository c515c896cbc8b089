/*
 * Works out and stores the level's tally, then plays it out over time. Start reads the counters
 * from the key-value store, fills in the labels, adds the total to the record in the save file and
 * starts EnableStats, which reveals the rows and then picks the next scene or leaves the choice to
 * the two button operations. Meanwhile Update keeps restarting a short clip sequence. The outcome
 * shown hangs on Player::life and CanvasManager::winnerBonus, which are read here but not set.
 */
#include "flow/EndSceneManager.h"

#include <optional>

#include "engine/core/Kinds.h"
#include "engine/core/Object.h"
#include "engine/core/Platform.h"
#include "engine/core/Saturate.h"
#include "engine/core/Services.h"
#include "engine/core/Time.h"
#include "engine/platform/KeyValueStore.h"
#include "flow/SaveData.h"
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
  // Both are taken from this object, replacing what the fields held. The totals below fall back on
  // save and write through it, so it is set first.
  save = object().Get<SaveManager>();
  source = object().Get<engine::audio::AudioSource>();

  const engine::KeyValueStore* store = s.store;
  auto stored = [store](const char* key) { return store ? store->GetInt(key) : 0; };
  const std::string pickUpName = store ? store->GetString("PickUpName") : std::string();
  for (const engine::SpriteRef& sprite : pickUpSprites)
    if (SpriteNameOf(sprite).find(pickUpName) != std::string::npos && pickUpImage)
      pickUpImage->sprite = sprite;

  const int32_t pickUpValue = stored("PickUpValue");
  const int32_t pickUpCount = stored("PickUpCount");
  const int32_t icePartCount = stored("IcePartCount");
  const int32_t birdCountValue = stored("BirdCount");
  const int32_t brickCount = stored("BrickCount");
  const int32_t bonusPoint = stored("BonusPoint");
  SetText(pickUpText, TallyRowText(pickUpValue, pickUpCount));
  SetText(icePartText, TallyRowText(400, icePartCount));
  SetText(birdCount, TallyRowText(800, birdCountValue));
  SetText(brickCountText, TallyRowText(10, brickCount));

  if (CanvasManager::winnerBonus) {
    SetText(bonusSituationText, "WINNER BONUS !");
    SetText(bonusScoreText, std::to_string(bonusPoint));
    if (anim) anim->Play("PlayerBonus");
  } else {
    if (anim) anim->Play("PlayerNoBonus");
    SetText(bonusSituationText, "NO BONUS !");
    SetText(bonusScoreText, "");
  }

  // The stored number is already the level to play next, so the tally shows one less: a stored 8
  // gives MOUNTAIN 07.
  SetText(levelNoText, MountainText(engine::SaturatedAdd(StoredLevelNo(), -1)));

  // Counts come from the store as they are; the sum stops at the 32-bit limits.
  int32_t levelTotal = engine::Saturate(int64_t{pickUpValue} * pickUpCount);
  // One factor is widened to 64 bits first, so a product can't overflow before it is clamped. With
  // 3 pick-ups of 500, 4 ice parts, 2 birds and 25 bricks: 1500 + 1600 + 1600 + 250 = 4950.
  levelTotal = engine::SaturatedAdd(levelTotal, int64_t{icePartCount} * 400);
  levelTotal = engine::SaturatedAdd(levelTotal, int64_t{birdCountValue} * 800);
  levelTotal = engine::SaturatedAdd(levelTotal, int64_t{brickCount} * 10);
  if (CanvasManager::winnerBonus) levelTotal = engine::SaturatedAdd(levelTotal, bonusPoint);
  SetText(totalPointText, std::to_string(levelTotal));

  // With a holder present, each run of Start adds the level's total to the stored one, so a second
  // run would count the level twice.
  const int32_t highScore = engine::SaturatedAdd(StoredHighScore(), levelTotal);
  if (save) {
    save->highScore = highScore;
    SaveData::SaveGame(*save);
  }
  SetText(highScoreText, std::to_string(highScore));

  StartSequence(EnableStats());

  // Only a negative life is game over; 0 still counts as cleared. The watch panel needs a stored
  // level of 2 or more; below that, EnableStats goes back to the menu by itself.
  if (Player::life < 0) {
    SetShown(levelClearedText, false);
    SetShown(gameOverText, true);
    if (StoredLevelNo() >= 2) SetShown(watchAdText, true);
  } else {
    SetShown(levelClearedText, true);
    SetShown(gameOverText, false);
    SetShown(watchAdText, false);
  }
  SetShown(allClimbedText, LastLevelCleared());
}

bool EndSceneManager::LastLevelCleared() const {
  const engine::SceneControl* scenes = services().scenes;
  return Player::life >= 0 && scenes && !scenes->SceneExists(std::to_string(StoredLevelNo()));
}

void EndSceneManager::ShowRow(const engine::ObjectHandle& row) {
  SetShown(row, true);
  if (source) source->PlayOneShot(statClip);
}

// Rows appear at about 0.5, 1, 1.5, 2 and 2.5 seconds, and the next step is chosen 2 seconds after
// the last, at about 4.5.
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
  // Tested before the plain win below, which would ask for a level scene that does not exist.
  if (LastLevelCleared()) {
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
