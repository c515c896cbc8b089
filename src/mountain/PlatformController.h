#pragma once
// A moving platform: crosses the play field at a constant speed, removes itself once it has left
// at the far side, and stands still for good once the level is cleared.
#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Handle.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

class PlatformController : public engine::Behaviour {
  FP_KIND(PlatformController)
 public:
  float speed = 0;  // world units per second; 0 once the level is cleared
  bool moveToRight = false;
  engine::Ref<engine::render::SpriteRenderer> renderer;  // its bounds tell when it has left

  // The exits: the play field's side passages on the right, past the left border on the left.
  static constexpr float kRightExit = 1.278f;
  static constexpr float kLeftExit = -1.494f;

  void Fields(engine::FieldVisitor& v) override {
    v("speed", speed);
    v("moveToRight", moveToRight);
    v("renderer", renderer);
  }

  void Start() override;
  void Update() override;
};

}  // namespace game
