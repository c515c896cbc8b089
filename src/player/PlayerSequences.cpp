// The climber's timed sequences that end a try or a level: death by an enemy, death by falling
// out, the catch of the bonus bird and the countdown running out, with the blink that follows a
// restore.
#include "engine/core/Object.h"
#include "engine/core/Platform.h"
#include "engine/core/Services.h"
#include "engine/core/World.h"
#include "player/Player.h"

namespace game {

namespace {

constexpr const char* kLevelEnd = "LevelEndScene";
constexpr float kRestoredGravity = 0.75f;
constexpr float kBlinkStep = 0.05f;
constexpr int kBlinks = 12;

}  // namespace

void Player::Restore() {
  goTransparent = false;
  if (renderer) renderer->color = engine::Color{1, 1, 1, 1};
  if (anim) anim->speed = 1;
  if (rb) {
    rb->SetGravityScale(kRestoredGravity);
    rb->SetConstraints(engine::physics::RigidBody::Constraints::FreezeRotation);
  }
  if (renderer) renderer->enabled = true;
  freezeFrame = false;
}

engine::Task Player::Blink() {
  for (int i = 0; i < kBlinks; ++i) {
    if (renderer) renderer->enabled = false;
    co_await engine::WaitGame(kBlinkStep);
    if (renderer) renderer->enabled = true;
    if (i + 1 < kBlinks) co_await engine::WaitGame(kBlinkStep);
  }
}

engine::Task Player::DeathDelay() {
  Detach();
  co_await engine::WaitGame(1.0f);

  goTransparent = true;
  if (life == 1) {
    life = 0;
    co_await engine::WaitGame(1.5f);
  } else {
    // Game over: the wait runs in real time, so nothing of the level holds it up.
    life = -1;
    co_await engine::WaitReal(1.5f);
    services().scenes->LoadScene(kLevelEnd);
    co_return;
  }

  // Only now, 2.5 s after the touch, does the climber leave the place where it was hit.
  Restore();
  object().SetPosition(currentPosAdjusted);
  co_await engine::WaitGame(kBlinkStep);

  co_await Blink();
  isDamaged = false;
}

engine::Task Player::DeathDelayBorder() {
  if (inBonusStage) {
    if (sound && sound->musicSource) sound->musicSource->Stop();
    levelCleared = true;
  }
  co_await engine::WaitGame(1.0f);

  if (!inBonusStage) object().SetPosition(currentPosAdjusted);
  goTransparent = true;
  if (inBonusStage) {
    // Won without the bonus; no try is lost.
    co_await engine::WaitReal(1.0f);
    services().scenes->LoadScene(kLevelEnd);
    co_return;
  }
  if (life == 1) {
    life = 0;
    // Hidden at the respawn point, but the controls stay live meanwhile.
    if (renderer) renderer->enabled = false;
    co_await engine::WaitGame(1.0f);
  } else {
    life = -1;
    if (renderer) renderer->enabled = false;
    co_await engine::WaitReal(1.0f);
    services().scenes->LoadScene(kLevelEnd);
    co_return;
  }

  Restore();
  co_await engine::WaitGame(kBlinkStep);

  co_await Blink();
  isDamaged = false;
}

engine::Task Player::EndDelayTimer() {
  // The countdown ran out and the time scale is 0: only real time passes now.
  if (sound && sound->musicSource) sound->musicSource->Stop();
  co_await engine::WaitReal(1.5f);
  services().scenes->LoadScene(kLevelEnd);
}

engine::Task Player::LevelClearedDelay() {
  co_await engine::WaitGame(5.5f);
  services().scenes->LoadScene(kLevelEnd);
}

}  // namespace game
