#pragma once
// A falling icicle: hangs for a moment under its brick, shows that it is about to drop, then falls
// under half gravity. It stops dead for a second on the climber, shatters on the climber's air
// hitbox and is gone once wholly below the view.
#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Handle.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "presentation/SoundManager.h"

namespace game {

class FallinIcePart : public engine::Behaviour {
  FP_KIND(FallinIcePart)
 public:
  engine::Ref<engine::render::Camera> cam;
  engine::Ref<engine::render::SpriteRenderer> renderer;  // its bounds tell when it has left
  engine::Ref<engine::physics::RigidBody> rb;
  engine::Ref<engine::render::Animator> anim;
  engine::Ref<engine::physics::BoxCollider> col;  // off while the icicle hangs
  engine::Ref<SoundManager> sound;

  static constexpr float kHang = 1.0f;   // seconds before the warning
  static constexpr float kReady = 1.0f;  // seconds of warning before the drop
  static constexpr float kHold = 1.0f;   // seconds it stands still on the climber
  static constexpr float kFallGravity = 0.5f;

  void Fields(engine::FieldVisitor& v) override {
    v("cam", cam);
    v("renderer", renderer);
    v("rb", rb);
    v("anim", anim);
    v("col", col);
    v("sound", sound);
  }

  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Object& other) override;

  engine::Task Drop();
  engine::Task Thaw();
};

}  // namespace game
