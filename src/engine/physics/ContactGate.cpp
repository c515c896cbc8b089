#include "engine/physics/ContactGate.h"

#include <algorithm>
#include <cmath>

namespace engine::physics {

namespace {

// How far below a platform's top (Box2D units) feet may be and still stand on it: room for the
// solver's overlap after a landing.
constexpr float kFeetTolerance = 10.0f * b2_linearSlop;
// Upward speed (Box2D units/s) relative to a one-way platform above which a body is rising away
// from it, not standing on it.
constexpr float kRisingSpeed = 0.5f;
// Overlap across the normal (Box2D units) below which a touch counts as corner to corner.
constexpr float kCornerOverlap = b2_linearSlop;

struct Extent {
  float min, max;
};

// The world extent of a polygon fixture along x (axis 0) or y (axis 1), without the skin.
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

bool PassesThrough(const b2Fixture* platform, const b2Fixture* other) {
  if (ExtentOf(other, 1).min < ExtentOf(platform, 1).max - kFeetTolerance) return true;
  const b2Body* body = other->GetBody();
  const b2Vec2 carried =
      platform->GetBody()->GetLinearVelocityFromWorldPoint(body->GetWorldCenter());
  return body->GetLinearVelocity().y - carried.y > kRisingSpeed;
}

bool CornerToCorner(b2Contact* contact) {
  b2WorldManifold manifold;
  contact->GetWorldManifold(&manifold);
  const int across = std::abs(manifold.normal.x) > std::abs(manifold.normal.y) ? 1 : 0;
  const Extent a = ExtentOf(contact->GetFixtureA(), across);
  const Extent b = ExtentOf(contact->GetFixtureB(), across);
  return std::min(a.max, b.max) - std::max(a.min, b.min) < kCornerOverlap;
}

}  // namespace

void ContactGate::PreSolve(b2Contact* contact, const b2Manifold* /*oldManifold*/) {
  const b2Fixture* a = contact->GetFixtureA();
  const b2Fixture* b = contact->GetFixtureB();
  const ColliderRecord& ra = RecordOf(a);
  const ColliderRecord& rb = RecordOf(b);
  if ((ra.def.oneWay && PassesThrough(a, b)) || (rb.def.oneWay && PassesThrough(b, a))) {
    contact->SetEnabled(false);
    return;
  }
  if ((ra.tiles != nullptr || rb.tiles != nullptr) && contact->GetManifold()->pointCount > 0 &&
      CornerToCorner(contact)) {
    contact->SetEnabled(false);
  }
}

}  // namespace engine::physics
