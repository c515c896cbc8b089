#pragma once
// A figure that hops up once when it appears: an upward impulse on its body before its first
// frame, nothing afterwards.
#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/physics/RigidBody.h"

namespace game {

class PlayerDeathJump : public engine::Behaviour {
  FP_KIND(PlayerDeathJump)
 public:
  engine::Ref<engine::physics::RigidBody> rb;

  void Fields(engine::FieldVisitor& v) override { v("rb", rb); }
  void Start() override;
};

}  // namespace game
