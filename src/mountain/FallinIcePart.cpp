/*
 * Runs the icicle as a timed sequence beside a per-frame check. Start gathers the components and
 * switches gravity and collider off; Drop then waits out kHang and kReady, two seconds of game
 * time in all, before turning both on. Touching the player freezes the body until Thaw releases
 * it, while Update removes the icicle once its top edge is under the screen's bottom.
 */
#include "mountain/FallinIcePart.h"

#include "engine/core/Kinds.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

FP_REGISTER_KIND(game::FallinIcePart)

namespace game {

using Constraints = engine::physics::RigidBody::Constraints;

void FallinIcePart::Start() {
  sound = world().FindOfKind<SoundManager>();
  col = object().Get<engine::physics::BoxCollider>();
  rb = object().Get<engine::physics::RigidBody>();
  anim = object().Get<engine::render::Animator>();
  cam = engine::render::Camera::Main(world());
  renderer = object().Get<engine::render::SpriteRenderer>();
  if (rb) rb->SetGravityScale(0);
  if (col) col->SetEnabled(false);
  StartSequence(Drop());
}

engine::Task FallinIcePart::Drop() {
  co_await engine::WaitGame(kHang);
  if (anim) anim->Play("FallingIceReady");
  co_await engine::WaitGame(kReady);
  if (col) col->SetEnabled(true);
  if (sound) sound->FallingIcePlay();
  if (anim) anim->Play("FallingIceFall");
  if (rb) rb->SetGravityScale(kFallGravity);
}

engine::Task FallinIcePart::Thaw() {
  co_await engine::WaitGame(kHold);
  // Replaces FreezeAll, so the position is free again while rotation stays locked; the gravity
  // scale set by Drop still stands.
  if (rb) rb->SetConstraints(Constraints::FreezeRotation);
}

void FallinIcePart::Update() {
  if (!cam || !renderer) return;
  const float bottom = cam->ScreenToWorldPoint({0, 0, 0}).y;
  if (renderer->Bounds().MaxY() < bottom) world().Destroy(object());
}

void FallinIcePart::OnTriggerEnter(engine::Object& other) {
  if (other.CompareTag("Player")) {
    if (rb) rb->SetConstraints(Constraints::FreezeAll);
    StartSequence(Thaw());
  }
  if (other.CompareTag("Hammer2")) world().Destroy(object());
}

}  // namespace game
