#pragma once
// A tumbling piece of a shattered brick: thrown up and sideways the way the climber faces,
// spinning, gone after three seconds.
#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Handle.h"
#include "engine/physics/RigidBody.h"
#include "player/Player.h"

namespace game {

class RotatingBricks : public engine::Behaviour {
  FP_KIND(RotatingBricks)
 public:
  bool rotateLeft = false;  // thrown toward -x, spinning counter-clockwise
  engine::Ref<engine::physics::RigidBody> rb;
  engine::Ref<Player> player;

  static constexpr float kSpin = 450.0f;  // degrees per second of game time
  static constexpr float kLife = 3.0f;    // seconds of game time

  void Fields(engine::FieldVisitor& v) override {
    v("rotateLeft", rotateLeft);
    v("rb", rb);
    v("player", player);
  }

  void Start() override;
  void Update() override;
};

}  // namespace game
