#pragma once
// Whether any collider stands near a box: a cheap test before several short ray casts in one
// place, none of which can meet a collider whose box stays clear of theirs.
#include <cstdint>

#include "engine/physics/Aabb.h"
#include "engine/physics/FixtureGrid.h"

namespace engine::physics {

// True when a collider on the layers of `layerMask` (triggers only if asked) has a box that
// reaches `box` (game units). A false answer is certain: every shape lies inside its own box. A
// true one may name a collider that only comes close.
bool AnyColliderNear(FixtureGrid& grid, const Aabb& box, std::uint32_t layerMask,
                     bool includeTriggers);

}  // namespace engine::physics
