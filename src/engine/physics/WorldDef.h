#pragma once
// Settings of a PhysicsWorld, in game units.
#include "engine/core/Math.h"
#include "engine/physics/LayerMatrix.h"

namespace engine::physics {

struct WorldDef {
  Vec2 gravity{0, -9.81f};
  LayerMatrix layers;
  // Solver passes per step; more is stiffer and slower.
  int velocityIterations = 8;
  int positionIterations = 3;
};

}  // namespace engine::physics
