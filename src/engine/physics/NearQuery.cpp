/*
 * Converts the box to Box2D units and walks the fixture grid around it; a single fixture visited
 * makes the answer true.
 */
#include "engine/physics/NearQuery.h"

#include "engine/physics/Scale.h"

namespace engine::physics {

bool AnyColliderNear(FixtureGrid& grid, const Aabb& box, std::uint32_t layerMask,
                     bool includeTriggers) {
  b2AABB around;
  around.lowerBound = ToB2(box.lower);
  around.upperBound = ToB2(box.upper);
  bool found = false;
  grid.ForEachNear(around, layerMask, includeTriggers, [&](b2Fixture*) { found = true; });
  return found;
}

}  // namespace engine::physics
