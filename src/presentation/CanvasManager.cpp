#include "presentation/CanvasManager.h"

#include <optional>

#include "creatures/Timer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Kinds.h"
#include "engine/core/Object.h"
#include "engine/core/Platform.h"
#include "engine/core/Services.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/ui/KeyRouter.h"
#include "flow/SaveData.h"
#include "flow/TestLevel.h"
#include "player/Player.h"

FP_REGISTER_KIND(game::CanvasManager)

namespace game {

using engine::Vec2;
using engine::audio::AudioListener;
using engine::ui::RectTransform;

namespace {

// How much of the pause button shows while pausing is refused.
constexpr float kRefusedAlpha = 0.35f;

}  // namespace

void CanvasManager::Fields(engine::FieldVisitor& v) {
  v("leftDirR", leftDirR);
  v("rightDirR", rightDirR);
  v("jumpR", jumpR);
  v("hitR", hitR);
  v("leftDirImg", leftDirImg);
  v("rightDirImg", rightDirImg);
  v("jumpImg", jumpImg);
  v("hitImg", hitImg);
  v("pauseR", pauseR);
  v("save", save);
  v("direction", direction);
  v("buttonPressed", buttonPressed);
  v("jump", jump);
  v("canJump", canJump);
  v("hit", hit);
  v("levelText", levelText);
  v("life1", life1);
  v("life0", life0);
  v("paused", paused);
  v("pausePanel", pausePanel);
  v("soundButton", soundButton);
  v("onSprite", onSprite);
  v("onSpritePressed", onSpritePressed);
  v("offSprite", offSprite);
  v("offSpritePressed", offSpritePressed);
  v("scoreText", scoreText);
}

void CanvasManager::Start() {
  engine::Services& s = services();
  // The tally of this level must count only this level's deeds; the player's consent answer is
  // no deed of a level and stays for every advertisement asked for after it.
  if (s.store) s.store->DeleteAllBut("adNo");
  winnerBonus = false;
  // No record yet (the progress holder may not have written one): the score starts from 0.
  const std::optional<GameData> record = SaveData::LoadGame(s);
  score = record ? record->score : 0;
  save = world().FindOfKind<SaveManager>();
  // Whatever the scene before left paused, what is heard is what the sound switch says.
  AudioListener::SetPause(s, false);
  // Sound switched off in an earlier level stays off; the switch says so from the start, where
  // the scene's own pictures would show it on.
  if (AudioListener::volume(s) == 0) ShowSoundSwitch(false);
  if (levelText) {
    const std::string& scene = s.scenes ? s.scenes->ActiveSceneName() : world().sceneName();
    // The test level is the menu's PRACTICE, and no mountain a player would count.
    levelText->text = scene == kTestLevel ? std::string(kPracticeName) : "MOUNTAIN " + scene;
  }
  LayOutButtons();
  ShowTouchButtons();
}

namespace {

// Yields null for a missing child, which Place then skips.
RectTransform* RectOf(engine::Object* o) {
  return o ? o->Get<RectTransform>() : nullptr;
}

void Place(RectTransform* r, Vec2 size, Vec2 position) {
  if (!r) return;
  r->SetSize(size);
  r->anchoredPosition = position;
}

}  // namespace

// Children are found by index, 2 to 6, so their order in the scene matters. The buttons must be
// resolved before pictureOf runs, since each picture is child 0 of its button.
void CanvasManager::LayOutButtons() {
  engine::Object& o = object();
  leftDirR = RectOf(o.Child(2));
  rightDirR = RectOf(o.Child(3));
  jumpR = RectOf(o.Child(4));
  hitR = RectOf(o.Child(5));
  pauseR = RectOf(o.Child(6));
  auto pictureOf = [](const Rect& button) {
    return button ? RectOf(button->object().Child(0)) : nullptr;
  };
  leftDirImg = pictureOf(leftDirR);
  rightDirImg = pictureOf(rightDirR);
  jumpImg = pictureOf(jumpR);
  hitImg = pictureOf(hitR);

  // Sizes and positions belong together: with centred pivots and a shared anchor, the left pair
  // meets without a gap, as 104.87 + 276.85 / 2 and 417.3 - 348 / 2 both come to about 243.3.
  const Vec2 tall{276.85f, 374.4f};
  const Vec2 wide{348.0f, 374.4f};
  const Vec2 picture{124.6f, 124.6f};
  Place(leftDirR.get(), tall, {104.87f, 187.01f});
  Place(leftDirImg.get(), picture, {7.0f, -84.3f});
  Place(rightDirR.get(), wide, {417.3f, 187.01f});
  Place(rightDirImg.get(), picture, {-64.0f, -84.30001f});
  Place(jumpR.get(), tall, {-104.8699f, 187.01f});
  Place(jumpImg.get(), picture, {7.0f, -84.30001f});
  Place(hitR.get(), wide, {-417.3f, 187.01f});
  Place(hitImg.get(), picture, {64.0f, -84.30001f});
  Place(pauseR.get(), {76.7f, 76.7f}, {-71.0f, -66.0f});
}

// Hidden once a key or a pad's button is pressed, back at the first touch (which a hidden button
// takes as a shown one does), from scene to scene: as the focus corners are.
void CanvasManager::ShowTouchButtons() {
  const bool shown = !engine::ui::FocusShown(world());
  for (const Rect& picture : {leftDirImg, rightDirImg, jumpImg, hitImg})
    if (auto* image = picture ? picture->object().Get<engine::ui::Image>() : nullptr)
      image->enabled = shown;
}

void CanvasManager::Update() {
  ShowTouchButtons();
  if (Player::life == 1) {
    if (life0) life0->enabled = true;
    if (life1) life1->enabled = true;
  } else if (Player::life == 0) {
    if (life1) life1->enabled = false;
  } else {
    if (life0) life0->enabled = false;
  }
  if (pausePanel && pausePanel->activeSelf() != paused) pausePanel->SetActive(paused);
  ShowPauseAllowed(MayPause());
  if (scoreText && (score != shownScore_ || scoreText->text.empty())) {
    scoreText->text = "SCORE " + std::to_string(score);
    shownScore_ = score;
  }
}

// Names must match exactly, case included; false means that no operation ran.
bool CanvasManager::Call(const std::string& op) {
  if (op == "DirRight")
    DirRight();
  else if (op == "DirLeft")
    DirLeft();
  else if (op == "DirExit")
    DirExit();
  else if (op == "JumpButton")
    JumpButton();
  else if (op == "HitButton")
    HitButton();
  else if (op == "Pause")
    Pause();
  else if (op == "UnPause")
    UnPause();
  else if (op == "Options")
    Options();
  else if (op == "Exit")
    Exit();
  else
    return false;
  return true;
}

void CanvasManager::DirRight() {
  if (paused) return;
  buttonPressed = true;
  direction = 1;
}

void CanvasManager::DirLeft() {
  if (paused) return;
  buttonPressed = true;
  direction = -1;
}

void CanvasManager::DirExit() {
  if (paused) return;
  buttonPressed = false;
  direction = 0;
}

void CanvasManager::JumpButton() {
  // A press while canJump is false is dropped, not queued, so it cannot turn into a jump on
  // landing.
  if (paused || !canJump) return;
  jump = true;
}

void CanvasManager::HitButton() {
  if (paused) return;
  hit = true;
}

bool CanvasManager::MayPause() const {
  // Refused on the last try as well as after the game is over, once the level is won, and once
  // the countdown has run out: the level is ending then, and a pause would outlive it.
  return Player::life > 0 && !Player::levelCleared && Timer::timer > 0;
}

void CanvasManager::ShowPauseAllowed(bool allowed) {
  engine::Object* button = pauseR ? &pauseR->object() : nullptr;
  if (!button) return;
  // A refused pause shows on the button, dimmed, and the button takes no press (nor its click).
  if (auto* b = button->Get<engine::ui::Button>()) b->interactable = allowed;
  if (auto* image = button->Get<engine::ui::Image>())
    image->color.a = allowed ? 1.0f : kRefusedAlpha;
}

void CanvasManager::Pause() {
  if (!MayPause()) return;
  AudioListener::SetPause(services(), true);
  services().time->SetTimeScale(0);
  paused = true;
}

void CanvasManager::UnPause() {
  AudioListener::SetPause(services(), false);
  services().time->SetTimeScale(1);
  paused = false;
}

// Any volume other than 0 counts as on, so a level of 0.4 would go to 0 and then come back as 1,
// not 0.4.
void CanvasManager::Options() {
  const bool mute = AudioListener::volume(services()) != 0;
  AudioListener::SetVolume(services(), mute ? 0.0f : 1.0f);
  ShowSoundSwitch(!mute);
}

// The normal picture sits on the button's child 0 and the pressed one on the button itself, so
// both must change together.
void CanvasManager::ShowSoundSwitch(bool on) {
  if (!soundButton) return;
  engine::Object* pictureObject = soundButton->object().Child(0);
  if (auto* image = pictureObject ? pictureObject->Get<engine::ui::Image>() : nullptr)
    image->sprite = on ? onSprite : offSprite;
  soundButton->pressedSprite = on ? onSpritePressed : offSpritePressed;
}

void CanvasManager::Exit() {
  if (services().scenes) services().scenes->LoadScene("Entry");
}

}  // namespace game
