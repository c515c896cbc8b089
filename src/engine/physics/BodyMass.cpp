/*
 * Adds up the areas of a dynamic body's non-trigger boxes, then scales the sums to the body's set
 * mass.
 */
#include "engine/physics/BodyMass.h"

#include "engine/physics/Scale.h"

namespace engine::physics {

void ApplyMass(const BodyRecord& body, const ColliderTable& colliders) {
  if (body.body->GetType() != b2_dynamicBody) return;
  float area = 0;
  b2Vec2 moment(0, 0);    // area-weighted centres
  float inertiaUnit = 0;  // per unit of area density, about the body origin
  for (std::uint32_t index : body.colliders) {
    const BoxDef& box = colliders.At(index).def;
    if (box.isTrigger) continue;
    const float hx = box.halfSize.x * kScale, hy = box.halfSize.y * kScale;
    const float a = 4 * hx * hy;
    const b2Vec2 c = ToB2(box.center);
    area += a;
    moment += a * c;
    // The first term is the box's inertia about its own centre; the second moves it to the body
    // origin, where Box2D expects it.
    inertiaUnit += a * (hx * hx + hy * hy) / 3 + a * b2Dot(c, c);
  }
  b2MassData data;
  data.mass = body.mass > 0 ? body.mass : 1;
  if (area > 0) {
    data.center = (1 / area) * moment;
    data.I = inertiaUnit * (data.mass / area);
  } else {
    // Without solid boxes there is no area to divide by.
    data.center.SetZero();
    data.I = 0;
  }
  body.body->SetMassData(&data);
}

}  // namespace engine::physics
