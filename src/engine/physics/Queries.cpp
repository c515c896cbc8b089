#include "engine/physics/Queries.h"

#include <box2d/b2_distance.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/OneWay.h"
#include "engine/physics/Scale.h"

namespace engine::physics {

namespace {

// Distance (Box2D units) within which a point counts as on a face: some hundred float steps at
// our coordinates, far below anything the game measures.
constexpr float kSurfaceTolerance = 1e-4f;

bool Accepts(const b2Fixture* f, std::uint32_t layerMask, bool includeTriggers) {
  if (f->IsSensor() && !includeTriggers) return false;
  return (f->GetFilterData().categoryBits & layerMask) != 0;
}

// A one-way platform is met only where a body would stand on it: a ray from feet that pass up
// through it, or that rise away from it, does not find it.
bool MetFrom(const b2Fixture* f, const ColliderTable& colliders, b2Vec2 origin,
             std::optional<b2Vec2> velocity) {
  return !colliders.At(ColliderIndexOf(f)).def.oneWay ||
         !PassesThrough(f, origin.y, origin, velocity);
}

const b2PolygonShape& PolygonOf(const b2Fixture* f) {
  return *static_cast<const b2PolygonShape*>(f->GetShape());
}

struct StartHit {
  bool hit = false;
  b2Vec2 normal{0, 0};  // world
};

// Whether a ray from p along d starts inside the polygon, or on its surface heading in. A ray along
// a face (or leaving through it) does not; at a corner it enters when it heads into at least one
// of the faces there and out of none.
StartHit StartsIn(const b2Fixture* f, b2Vec2 p, b2Vec2 d) {
  const b2PolygonShape& poly = PolygonOf(f);
  const b2Transform& xf = f->GetBody()->GetTransform();
  const b2Vec2 lp = b2MulT(xf, p);
  const b2Vec2 ld = b2MulT(xf.q, d);
  bool onAFace = false, heading = false;
  b2Vec2 normal = -ld;
  for (int i = 0; i < poly.m_count; ++i) {
    const float s = b2Dot(poly.m_normals[i], lp - poly.m_vertices[i]);
    if (s > kSurfaceTolerance) return {};
    if (s < -kSurfaceTolerance) continue;
    onAFace = true;
    const float into = b2Dot(poly.m_normals[i], ld);
    if (into > 0) return {};
    if (into < 0 && !heading) {
      heading = true;
      normal = poly.m_normals[i];
    }
  }
  if (onAFace && !heading) return {};
  return {true, b2Mul(xf.q, normal)};
}

class StartQuery : public b2QueryCallback {
 public:
  StartQuery(const ColliderTable& colliders, b2Vec2 p, b2Vec2 d, std::optional<b2Vec2> v,
             std::uint32_t mask, bool triggers)
      : colliders_(colliders), p_(p), d_(d), v_(v), mask_(mask), triggers_(triggers) {}

  bool ReportFixture(b2Fixture* f) override {
    if (!Accepts(f, mask_, triggers_) || !MetFrom(f, colliders_, p_, v_)) return true;
    const ColliderId id = ColliderIdOf(f, colliders_);
    if (found && !(id < best)) return true;
    const StartHit hit = StartsIn(f, p_, d_);
    if (hit.hit) {
      found = true;
      best = id;
      normal = hit.normal;
    }
    return true;
  }

  bool found = false;
  ColliderId best;
  b2Vec2 normal{0, 0};

 private:
  const ColliderTable& colliders_;
  b2Vec2 p_, d_;
  std::optional<b2Vec2> v_;
  std::uint32_t mask_;
  bool triggers_;
};

class ClosestRay : public b2RayCastCallback {
 public:
  ClosestRay(const ColliderTable& colliders, b2Vec2 origin, std::optional<b2Vec2> velocity,
             std::uint32_t mask, bool triggers)
      : colliders_(colliders),
        origin_(origin),
        velocity_(velocity),
        mask_(mask),
        triggers_(triggers) {}

  // Hits come in no particular order: keep the nearest, ties going to the lower collider id.
  float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& n, float fraction) override {
    if (!Accepts(f, mask_, triggers_) || !MetFrom(f, colliders_, origin_, velocity_)) return -1;
    const ColliderId id = ColliderIdOf(f, colliders_);
    if (!found || fraction < this->fraction || (fraction == this->fraction && id < best)) {
      found = true;
      best = id;
      this->fraction = fraction;
      this->point = point;
      normal = n;
    }
    return fraction;
  }

  bool found = false;
  ColliderId best;
  float fraction = 1;
  b2Vec2 point{0, 0}, normal{0, 0};

 private:
  const ColliderTable& colliders_;
  b2Vec2 origin_;
  std::optional<b2Vec2> velocity_;
  std::uint32_t mask_;
  bool triggers_;
};

// What b2World::RayCast does, but a fixture that the ray would not accept is passed over before its
// shape is tested (Box2D tests the shape first and only then asks). The tree is walked the same
// way and the accepted fixtures are reported the same, so the hit is the same.
class FilteredRay {
 public:
  FilteredRay(const b2BroadPhase& broadPhase, b2RayCastCallback& callback, std::uint32_t mask,
              bool triggers)
      : broadPhase_(broadPhase), callback_(callback), mask_(mask), triggers_(triggers) {}

  float RayCastCallback(const b2RayCastInput& input, int32 proxyId) {
    auto* proxy = static_cast<b2FixtureProxy*>(broadPhase_.GetUserData(proxyId));
    b2Fixture* fixture = proxy->fixture;
    if (!Accepts(fixture, mask_, triggers_)) return input.maxFraction;
    b2RayCastOutput output;
    if (!fixture->RayCast(&output, input, proxy->childIndex)) return input.maxFraction;
    const float fraction = output.fraction;
    const b2Vec2 point = (1.0f - fraction) * input.p1 + fraction * input.p2;
    return callback_.ReportFixture(fixture, point, output.normal, fraction);
  }

 private:
  const b2BroadPhase& broadPhase_;
  b2RayCastCallback& callback_;
  std::uint32_t mask_;
  bool triggers_;
};

class OverlapQuery : public b2QueryCallback {
 public:
  OverlapQuery(const b2PolygonShape& box, std::uint32_t mask, bool triggers,
               const ColliderTable& colliders)
      : box_(box), mask_(mask), triggers_(triggers), colliders_(colliders) {}

  bool ReportFixture(b2Fixture* f) override {
    if (!Accepts(f, mask_, triggers_)) return true;
    b2DistanceInput in;
    in.proxyA.Set(&box_, 0);
    in.proxyB.Set(f->GetShape(), 0);
    in.transformA.SetIdentity();
    in.transformB = f->GetBody()->GetTransform();
    in.useRadii = false;
    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceOutput out;
    b2Distance(&out, &cache, &in);
    if (out.distance < 10.0f * b2_epsilon) found.push_back(ColliderIdOf(f, colliders_));
    return true;
  }

  std::vector<ColliderId> found;

 private:
  const b2PolygonShape& box_;
  std::uint32_t mask_;
  bool triggers_;
  const ColliderTable& colliders_;
};

}  // namespace

std::optional<RayHit> CastRay(const b2World& world, const ColliderTable& colliders, Vec2 origin,
                              Vec2 direction, float length, std::uint32_t layerMask,
                              bool includeTriggers, std::optional<Vec2> casterVelocity) {
  const float dirLength = direction.Length();
  if (!(dirLength > 0) || !(length >= 0)) return std::nullopt;
  const b2Vec2 d(direction.x / dirLength, direction.y / dirLength);
  const b2Vec2 p = ToB2(origin);
  std::optional<b2Vec2> v;
  if (casterVelocity) v = ToB2(*casterVelocity);

  StartQuery start(colliders, p, d, v, layerMask, includeTriggers);
  b2AABB around;
  around.lowerBound = p - b2Vec2(kSurfaceTolerance, kSurfaceTolerance);
  around.upperBound = p + b2Vec2(kSurfaceTolerance, kSurfaceTolerance);
  world.QueryAABB(&start, around);
  if (start.found) {
    RayHit hit;
    hit.collider = start.best;
    hit.owner = colliders.At(start.best.index).def.owner;
    hit.point = origin;
    hit.normal = {start.normal.x, start.normal.y};
    hit.distance = 0;
    return hit;
  }

  if (length == 0) return std::nullopt;
  ClosestRay ray(colliders, p, v, layerMask, includeTriggers);
  const b2BroadPhase& broadPhase = world.GetContactManager().m_broadPhase;
  FilteredRay filtered(broadPhase, ray, layerMask, includeTriggers);
  b2RayCastInput input;
  input.maxFraction = 1.0f;
  input.p1 = p;
  input.p2 = p + (length * kScale) * d;
  broadPhase.RayCast(&filtered, input);
  if (!ray.found) return std::nullopt;
  RayHit hit;
  hit.collider = ray.best;
  hit.owner = colliders.At(ray.best.index).def.owner;
  hit.point = FromB2(ray.point);
  hit.normal = {ray.normal.x, ray.normal.y};
  hit.distance = ray.fraction * length;
  return hit;
}

std::vector<ColliderId> OverlapBox(const b2World& world, const ColliderTable& colliders,
                                   const Aabb& box, std::uint32_t layerMask, bool includeTriggers) {
  const b2Vec2 lower = ToB2(box.lower), upper = ToB2(box.upper);
  // Shrunk a little so that a shape which only touches the box's border is not counted.
  const b2Vec2 half = 0.5f * (upper - lower) - b2Vec2(kSurfaceTolerance, kSurfaceTolerance);
  if (!(half.x > 0) || !(half.y > 0)) return {};
  b2PolygonShape shape;
  shape.SetAsBox(half.x, half.y, 0.5f * (lower + upper), 0);
  OverlapQuery query(shape, layerMask, includeTriggers, colliders);
  b2AABB aabb;
  aabb.lowerBound = lower;
  aabb.upperBound = upper;
  world.QueryAABB(&query, aabb);
  std::vector<ColliderId>& found = query.found;
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  return found;
}

}  // namespace engine::physics
