#include "mountain/PlatformCreator.h"

#include <cmath>

#include "engine/core/Kinds.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "mountain/PlatformController.h"

FP_REGISTER_KIND(game::PlatformCreator)

namespace game {

void PlatformCreator::Start() {
  if (addDelay) {
    stopMovement = true;
    StartSequence(StartDelay());
  } else {
    stopMovement = false;
  }
}

engine::Task PlatformCreator::StartDelay() {
  co_await engine::WaitGame(startDelay);
  stopMovement = false;
}

void PlatformCreator::Update() {
  if (stopMovement) return;
  if (!isCreated) SendPlatform();
  // A platform that is gone without passing the threshold ends the stream.
  if (!obj) return;
  const float x = obj->Position().x;
  if (moveToRight ? x > treshold : x <= -treshold) isCreated = false;
}

void PlatformCreator::SendPlatform() {
  if (!platform) return;
  const engine::Vec3 p = object().Position();
  // A stream to the left always starts on the right-hand side, whichever side its source is on.
  const engine::Vec3 at = moveToRight ? p : engine::Vec3{std::fabs(p.x), p.y, 0};
  engine::Object* copy = world().Instantiate(platform.name, at, 0);
  if (!copy) return;
  obj = copy->handle();
  if (auto* controller = copy->Get<PlatformController>()) {
    controller->speed = speed;
    controller->moveToRight = moveToRight;
  }
  isCreated = true;
}

}  // namespace game
