#pragma once
// One-way platforms: bodies stand on them from above and pass through them from below or from the
// sides. The contact gate (what the solver lets stand) and the ray casts (what a ground check
// finds) decide by the same rule.
#include <box2d/box2d.h>

#include <optional>

namespace engine::physics {

struct Extent {
  float min, max;
};

// The world extent of a polygon fixture along x (axis 0) or y (axis 1), Box2D units, without the
// skin.
Extent ExtentOf(const b2Fixture* fixture, int axis);

// Whether feet at height `feetY` pass through `platform` rather than stand on it: they lie below
// its top by more than a landing's overlap, or their body, moving at `velocity` at `point`, rises
// away from it. World, Box2D units; without a velocity only the height counts.
bool PassesThrough(const b2Fixture* platform, float feetY, b2Vec2 point,
                   std::optional<b2Vec2> velocity);

}  // namespace engine::physics
