#pragma once
#include "engine/core/Math.h"
#include "engine/physics/Ids.h"

namespace engine::physics {

// The closest collider that a ray met.
struct RayHit {
  Owner owner = kNoOwner;
  ColliderId collider;
  Vec2 point;   // where the ray meets the collider's surface (its start when it starts inside)
  Vec2 normal;  // the surface normal there, pointing out of the collider
  float distance = 0;  // from the ray's start to `point`, game units
};

}  // namespace engine::physics
