#include "engine/physics/Queries.h"

#include <box2d/b2_distance.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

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

// Both halves of a cast in one walk of Box2D's tree: every fixture whose box meets the box around
// the ray is tested for the start (inside, or on its surface heading in) and, while no start is
// found, for the first crossing of the ray. Each answer is the one Box2D's own walks would give:
// the start with the lowest collider id, else the nearest crossing, ties going to the lower id.
// Neither depends on the order the tree reports its fixtures in, nor on how far a walk had
// clipped the ray, since a shape's crossing does not depend on it.
class CastQuery : public b2QueryCallback {
 public:
  CastQuery(const ColliderTable& colliders, b2Vec2 p, b2Vec2 d, const b2RayCastInput* ray,
            std::optional<b2Vec2> v, std::uint32_t mask, bool triggers)
      : colliders_(colliders), p_(p), d_(d), ray_(ray), v_(v), mask_(mask), triggers_(triggers) {}

  bool ReportFixture(b2Fixture* f) override {
    if (!Accepts(f, mask_, triggers_) || !MetFrom(f, colliders_, p_, v_)) return true;
    const ColliderId id = ColliderIdOf(f, colliders_);
    if (!started || id < startBest) {
      const StartHit hit = StartsIn(f, p_, d_);
      if (hit.hit) {
        started = true;
        startBest = id;
        startNormal = hit.normal;
      }
    }
    if (started || !ray_) return true;
    b2RayCastOutput output;
    if (!f->RayCast(&output, *ray_, 0)) return true;
    const float fraction = output.fraction;
    if (!found || fraction < this->fraction || (fraction == this->fraction && id < best)) {
      found = true;
      best = id;
      this->fraction = fraction;
      point = (1.0f - fraction) * ray_->p1 + fraction * ray_->p2;
      normal = output.normal;
    }
    return true;
  }

  bool started = false;
  ColliderId startBest;
  b2Vec2 startNormal{0, 0};
  bool found = false;
  ColliderId best;
  float fraction = 1;
  b2Vec2 point{0, 0}, normal{0, 0};

 private:
  const ColliderTable& colliders_;
  b2Vec2 p_, d_;
  const b2RayCastInput* ray_;
  std::optional<b2Vec2> v_;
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

namespace {

std::optional<RayHit> HitOf(const CastQuery& query, const ColliderTable& colliders, Vec2 origin,
                            float length) {
  RayHit hit;
  if (query.started) {
    hit.collider = query.startBest;
    hit.point = origin;
    hit.normal = {query.startNormal.x, query.startNormal.y};
    hit.distance = 0;
  } else if (query.found) {
    hit.collider = query.best;
    hit.point = FromB2(query.point);
    hit.normal = {query.normal.x, query.normal.y};
    hit.distance = query.fraction * length;
  } else {
    return std::nullopt;
  }
  hit.owner = colliders.At(hit.collider.index).def.owner;
  return hit;
}

#ifndef NDEBUG
bool SameHit(const std::optional<RayHit>& a, const std::optional<RayHit>& b) {
  if (!a || !b) return !a && !b;
  return a->collider == b->collider && a->point == b->point && a->normal == b->normal &&
         a->distance == b->distance;
}
#endif

}  // namespace

std::optional<RayHit> CastRay(const b2World& world, const ColliderTable& colliders,
                              FixtureGrid& grid, Vec2 origin, Vec2 direction, float length,
                              std::uint32_t layerMask, bool includeTriggers,
                              std::optional<Vec2> casterVelocity) {
  const float dirLength = direction.Length();
  if (!(dirLength > 0) || !(length >= 0)) return std::nullopt;
  const b2Vec2 d(direction.x / dirLength, direction.y / dirLength);
  const b2Vec2 p = ToB2(origin);
  std::optional<b2Vec2> v;
  if (casterVelocity) v = ToB2(*casterVelocity);

  b2RayCastInput input;
  input.maxFraction = 1.0f;
  input.p1 = p;
  input.p2 = p + (length * kScale) * d;
  const b2RayCastInput* ray = length == 0 ? nullptr : &input;
  const b2Vec2 tolerance(kSurfaceTolerance, kSurfaceTolerance);
  b2AABB around;
  around.lowerBound = b2Min(input.p1, input.p2) - tolerance;
  around.upperBound = b2Max(input.p1, input.p2) + tolerance;
  CastQuery query(colliders, p, d, ray, v, layerMask, includeTriggers);
  grid.ForEachNear(around, layerMask, includeTriggers,
                   [&query](b2Fixture* f) { query.ReportFixture(f); });
  std::optional<RayHit> hit = HitOf(query, colliders, origin, length);
#ifndef NDEBUG
  // Box2D's own tree must find the very same hit: the grid only makes it cheaper.
  CastQuery check(colliders, p, d, ray, v, layerMask, includeTriggers);
  world.QueryAABB(&check, around);
  if (!SameHit(hit, HitOf(check, colliders, origin, length))) {
    std::fprintf(stderr, "CastRay: the fixture grid and Box2D's tree disagree\n");
    std::abort();
  }
#else
  (void)world;
#endif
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
