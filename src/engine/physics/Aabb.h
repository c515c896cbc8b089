#pragma once
// An axis-aligned box in game units: `lower` is the lower-left corner, `upper` the upper-right.
#include "engine/core/Math.h"

namespace engine::physics {

struct Aabb {
  Vec2 lower;
  Vec2 upper;

  Vec2 Size() const { return upper - lower; }
  Vec2 Center() const { return (lower + upper) * 0.5f; }
  // Overlap with a positive area: boxes that only share an edge do not overlap.
  bool Overlaps(const Aabb& o) const {
    return lower.x < o.upper.x && o.lower.x < upper.x && lower.y < o.upper.y && o.lower.y < upper.y;
  }
  friend bool operator==(const Aabb&, const Aabb&) = default;
};

}  // namespace engine::physics
