/*
 * Caches the body found on its own object and, if there is one, kicks it upward once.
 */
#include "player/PlayerDeathJump.h"

#include "engine/core/Kinds.h"
#include "engine/core/Object.h"

FP_REGISTER_KIND(game::PlayerDeathJump)

namespace game {

void PlayerDeathJump::Start() {
  rb = object().Get<engine::physics::RigidBody>();
  if (rb) rb->AddImpulse(engine::Vec2{0, 2});
}

}  // namespace game
