#pragma once
// Ray casts and overlap tests on a Box2D world, in game units. The world's public RayCast and
// QueryOverlap are these, after the tile maps have been brought up to date.
#include <box2d/box2d.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/physics/Aabb.h"
#include "engine/physics/FixtureGrid.h"
#include "engine/physics/RayHit.h"
#include "engine/physics/Records.h"

namespace engine::physics {

// The closest collider on the ray from `origin` along `direction` (any length but zero) for
// `length`, among colliders on the layers of `layerMask`, triggers only if asked. A ray that
// starts inside a collider, or on its surface heading into it, hits it at distance 0. Box2D's own
// ray test misses a shape whose face the ray starts on, so the start is tested first. A one-way
// platform is met only where the contact gate would let a body stand on it: not by a ray from
// below its top, nor, when the caster's velocity (game units) is given, by one from a caster that
// rises away from it.
// The fixtures are found through `grid` (debug builds check them against Box2D's own tree).
std::optional<RayHit> CastRay(const b2World& world, const ColliderTable& colliders,
                              FixtureGrid& grid, Vec2 origin, Vec2 direction, float length,
                              std::uint32_t layerMask, bool includeTriggers,
                              std::optional<Vec2> casterVelocity);

// Every collider on the layers of `layerMask` whose shape overlaps the box with a positive area
// (touching along an edge does not count; Box2D's skin is left out), in id order.
std::vector<ColliderId> OverlapBox(const b2World& world, const ColliderTable& colliders,
                                   const Aabb& box, std::uint32_t layerMask, bool includeTriggers);

}  // namespace engine::physics
