/*
 * Holds a box's settings and reports to the world's PhysicsScene when the collider enters, leaves,
 * is switched or has its object's activity change. In a world without that system these reports
 * are skipped. Bounds needs no physics scene.
 */
#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Kinds.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsScene.h"

namespace engine::physics {

void BoxCollider::Fields(FieldVisitor& v) {
  v("size", size);
  v("offset", offset);
  v("isTrigger", isTrigger);
  v("oneWay", oneWay);
  v("friction", friction);
  v("enabled", enabled_);
}

void BoxCollider::SetEnabled(bool e) {
  if (enabled_ == e) return;
  enabled_ = e;
  if (PhysicsScene* s = world().system<PhysicsScene>()) s->SetColliderEnabled(*this);
}

Rect BoxCollider::Bounds() const {
  // From the object's placement, so the bounds are right between steps as well.
  const Affine m = object().LocalToWorld();
  const Vec3 c = m.Apply({offset.x, offset.y, 0});
  const Vec2 ex = m.ApplyVector({size.x * 0.5f, 0});
  const Vec2 ey = m.ApplyVector({0, size.y * 0.5f});
  // Adding the absolute parts of both half axes encloses the turned box: size (2, 1) at 90 degrees
  // gives hw 0.5 and hh 1.
  const float hw = std::fabs(ex.x) + std::fabs(ey.x);
  const float hh = std::fabs(ex.y) + std::fabs(ey.y);
  return {c.x - hw, c.y - hh, 2 * hw, 2 * hh};
}

void BoxCollider::OnEnterWorld() {
  if (PhysicsScene* s = world().system<PhysicsScene>()) s->AddCollider(*this);
}

void BoxCollider::OnLeaveWorld() {
  if (PhysicsScene* s = world().system<PhysicsScene>()) s->RemoveCollider(*this);
}

// The flag is not passed on, so the scene has to read the state from the collider.
void BoxCollider::OnActiveChanged(bool) {
  if (PhysicsScene* s = world().system<PhysicsScene>()) s->SetColliderEnabled(*this);
}

}  // namespace engine::physics

FP_REGISTER_KIND(engine::physics::BoxCollider)
