/*
 * Launches a brick piece with one impulse, schedules its removal and then spins it by elapsed time
 * each frame.
 */
#include "mountain/RotatingBricks.h"

#include "engine/core/Kinds.h"
#include "engine/core/Object.h"
#include "engine/core/Services.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

FP_REGISTER_KIND(game::RotatingBricks)

namespace game {

void RotatingBricks::Start() {
  player = world().FindOfKind<Player>();
  rb = object().Get<engine::physics::RigidBody>();
  // The climber's facing decides, whatever the burst wrote.
  if (player) rotateLeft = !(player->object().localScale().x > 0);
  if (rb) rb->AddImpulse(rotateLeft ? engine::Vec2{-0.75f, 2.5f} : engine::Vec2{0.75f, 2.5f});
  world().Destroy(object(), kLife);
}

void RotatingBricks::Update() {
  const float dt = services().time->deltaTime();
  // A frame of 0.02 seconds turns it 9 degrees, so the spin rate does not depend on the frame
  // rate.
  object().Rotate(rotateLeft ? kSpin * dt : -kSpin * dt);
}

}  // namespace game
