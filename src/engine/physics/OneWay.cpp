#include "engine/physics/OneWay.h"

#include <algorithm>

namespace engine::physics {

namespace {

// How far below a platform's top (Box2D units) feet may be and still stand on it: room for the
// solver's overlap after a landing.
constexpr float kFeetTolerance = 10.0f * b2_linearSlop;
// Upward speed (Box2D units/s) relative to a one-way platform above which a body is rising away
// from it, not standing on it.
constexpr float kRisingSpeed = 0.5f;

}  // namespace

Extent ExtentOf(const b2Fixture* fixture, int axis) {
  const auto* poly = static_cast<const b2PolygonShape*>(fixture->GetShape());
  const b2Transform& xf = fixture->GetBody()->GetTransform();
  const b2Vec2 first = b2Mul(xf, poly->m_vertices[0]);
  Extent e{axis == 0 ? first.x : first.y, axis == 0 ? first.x : first.y};
  for (int i = 1; i < poly->m_count; ++i) {
    const b2Vec2 v = b2Mul(xf, poly->m_vertices[i]);
    const float c = axis == 0 ? v.x : v.y;
    e.min = std::min(e.min, c);
    e.max = std::max(e.max, c);
  }
  return e;
}

bool PassesThrough(const b2Fixture* platform, float feetY, b2Vec2 point,
                   std::optional<b2Vec2> velocity) {
  if (feetY < ExtentOf(platform, 1).max - kFeetTolerance) return true;
  if (!velocity) return false;
  const b2Vec2 carried = platform->GetBody()->GetLinearVelocityFromWorldPoint(point);
  return velocity->y - carried.y > kRisingSpeed;
}

}  // namespace engine::physics
