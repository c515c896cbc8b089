#pragma once
// Settings of a TileRowCollider, created with PhysicsWorld::CreateTileRows.
#include "engine/core/Math.h"
#include "engine/physics/Ids.h"

namespace engine::physics {

struct TileRowDef {
  float cellSize = 0.08f;  // square cells, game units
  Vec2 origin;             // world position of the lower-left corner of cell (0, 0)
  int layer = 0;           // 0..15, see LayerMatrix
  bool isTrigger = false;
  bool oneWay = false;     // every run is a one-way platform (see BoxDef::oneWay)
  Owner owner = kNoOwner;  // reported for every cell of the map
  float friction = 0.4f;
  float restitution = 0;
};

}  // namespace engine::physics
