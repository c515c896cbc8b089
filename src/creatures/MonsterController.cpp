#include "creatures/MonsterController.h"

#include <cstdint>

#include "engine/core/Kinds.h"
#include "engine/core/Object.h"
#include "engine/core/Services.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"
#include "player/Player.h"

FP_REGISTER_KIND(game::MonsterController)

namespace game {

void MonsterController::Start() {
  sound = world().FindOfKind<SoundManager>();
  col = object().Get<engine::physics::BoxCollider>();
  anim = object().Get<engine::render::Animator>();
  rb = object().Get<engine::physics::RigidBody>();
  speed = kWalkSpeed;
  startY = object().Position().y;
  groundMask_ = engine::physics::LayerMaskOf(world(), {"Ground"});
}

float MonsterController::VerticalVelocity() const {
  return rb ? rb->velocity().y : 0.0f;
}

void MonsterController::SetCollider(bool on) {
  if (inUpdate_) {
    colliderSaid_ = true;
    colliderWanted_ = on;
    return;
  }
  if (col) col->SetEnabled(on);
}

void MonsterController::Update() {
  inUpdate_ = true;
  colliderSaid_ = false;
  Step();
  inUpdate_ = false;
  if (colliderSaid_) SetCollider(colliderWanted_);
}

void MonsterController::Step() {
  const float vy = VerticalVelocity();
  if (!clipPlayed && vy < kFallingSpeed) {
    if (sound) sound->EnemyFallPlay();
    clipPlayed = true;
  }
  if (!isDamaged && vy >= kFallingSpeed) clipPlayed = false;
  // The rest of the frame still runs; the object goes at the end of it.
  if (Player::inBonusStage) world().Destroy(object());
  SetCollider(!isDamaged);
  if (anim) anim->Play(isDamaged ? "MonsterHitWalk" : "MonsterWalk");
  Teleport();
  Movement();

  if (isDamaged) {
    const float x = object().Position().x;
    if (moveLeft && x < -kReturnEdge) {
      object().SetPosition({kWrapEdge, startY, 0});
      goFast = false;
      SetCollider(true);
      isDamaged = false;
    } else if (!moveLeft && x > kReturnEdge) {
      goFast = false;
      object().SetPosition({-kWrapEdge, startY, 0});
      SetCollider(true);
      isDamaged = false;
    }
  }
}

void MonsterController::Turn() {
  moveLeft = !moveLeft;
  const engine::Vec3 s = object().localScale();
  object().SetLocalScale({-s.x, s.y, s.z});
}

void MonsterController::BringIce(float x, float y, float scaleX) {
  if (!icePart) return;
  if (engine::Object* block = world().Instantiate(icePart.name, {x, y, 0}, 0))
    block->SetLocalScale({scaleX, 1, 1});
}

void MonsterController::Teleport() {
  const engine::Vec3 p = object().Position();
  if (goFast) {
    if (moveLeft && p.x < kRunTurnLeft) {
      Turn();
      // Ahead of the monster after its turn, sliding the way it now walks.
      BringIce(p.x + kIceAhead, p.y - kIceBelow, -1);
      goFast = false;
    } else if (!moveLeft && p.x > kRunTurnRight) {
      Turn();
      BringIce(p.x - kIceAhead, p.y - kIceBelow, 1);
      goFast = false;
    }
  } else if (moveLeft && p.x < -kWrapEdge) {
    object().SetPosition({kWrapTo, p.y, 0});
  } else if (!moveLeft && p.x > kWrapEdge) {
    object().SetPosition({-kWrapTo, p.y, 0});
  }
}

void MonsterController::Movement() {
  // A stunned monster does not look where it goes: it walks over holes and falls.
  if (!isDamaged) {
    if (goFast) {
      pathBroken = false;
    } else {
      const engine::Vec3 p = object().Position();
      const float f = object().localScale().x >= 0 ? 1.0f : -1.0f;
      auto groundBelow = [&](float behind) {
        return engine::physics::Raycast(world(), {p.x - behind * f, p.y}, {0, -1}, kProbeLength,
                                        groundMask_)
            .has_value();
      };
      // The far probe only matters when the near one finds nothing.
      pathBroken = !groundBelow(kProbeNear) && !groundBelow(kProbeFar);
    }
  }

  if (pathBroken) {
    // Turns once at the hole and stands this frame; the next frame starts the run.
    if (!dirSwapped) {
      goFast = true;
      Turn();
      dirSwapped = true;
    }
  } else {
    dirSwapped = false;
    const float step = speed * services().time->deltaTime();
    if (moveLeft) {
      object().Translate({-step, 0, 0});
      object().SetLocalScale({1, 1, 1});
    } else {
      object().Translate({step, 0, 0});
      object().SetLocalScale({-1, 1, 1});
    }
  }

  speed = goFast ? kRunSpeed : kWalkSpeed;

  if (VerticalVelocity() < kFallingSpeed) {
    isDamaged = true;
    speed = 0;
    // As after a blow: a stunned monster no longer probes, so a "no ground ahead" from this
    // frame's turn (a frame of several physics steps sees the turn and the fall together) would
    // hold it still for good.
    pathBroken = false;
  } else if (!isDamaged) {
    const float x = object().Position().x;
    SetCollider(x > kLiveMin && x < kLiveMax);
  }
}

void MonsterController::OnTriggerEnter(engine::Object& other) {
  if (!other.CompareTag("Hammer")) return;
  const float x = object().Position().x;
  if (x > kHitMin && x < kHitMax && !isDamaged) {
    SetCollider(false);
    if (sound) sound->HitEnemyPlay();
    isDamaged = true;
    // A stunned monster no longer probes, so a "no ground ahead" left from the frame it turned at
    // a hole would hold it still for good: it walks off instead.
    pathBroken = false;
    // The sprite turns with the next walking step.
    moveLeft = !moveLeft;
  }
}

}  // namespace game
