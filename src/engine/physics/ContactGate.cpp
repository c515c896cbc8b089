/*
 * Judges each contact just before the solver uses it: the one-way test runs first and ends the
 * call when it applies, and the seam test follows only for contacts that involve a tile map.
 */
#include "engine/physics/ContactGate.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/OneWay.h"

namespace engine::physics {

namespace {

// Overlap across the normal (Box2D units) below which a touch counts as corner to corner.
constexpr float kCornerOverlap = b2_linearSlop;

bool PassesThrough(const b2Fixture* platform, const b2Fixture* other) {
  const b2Body* body = other->GetBody();
  return physics::PassesThrough(platform, ExtentOf(other, 1).min, body->GetWorldCenter(),
                                body->GetLinearVelocity());
}

bool CornerToCorner(b2Contact* contact) {
  b2WorldManifold manifold;
  contact->GetWorldManifold(&manifold);
  // Overlap is measured on the axis the normal does not favour. A normal of (1, 0) gives 1, so
  // heights are compared: boxes spanning y 0 to 1 and 1 to 2 overlap by 0, which is below the
  // slop.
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
  // Without points Box2D leaves the world manifold unfilled, and CornerToCorner would read a
  // normal that was not set.
  if ((ra.tiles != nullptr || rb.tiles != nullptr) && contact->GetManifold()->pointCount > 0 &&
      CornerToCorner(contact)) {
    contact->SetEnabled(false);
  }
}

}  // namespace engine::physics
