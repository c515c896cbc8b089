#pragma once
// Everything needed to create a body with PhysicsWorld::CreateBody. All values in game units.
#include "engine/core/Math.h"
#include "engine/physics/BodyType.h"

namespace engine::physics {

struct BodyDef {
  BodyType type = BodyType::Static;
  Vec2 position;    // of the body's origin; collider boxes are placed relative to it
  float angle = 0;  // radians, counter-clockwise
  Vec2 velocity;    // initial linear velocity
  // Dynamic bodies only. The mass is the body's whole mass whatever the size of its colliders
  // (it is never derived from a density); its centre is the middle of its solid boxes.
  float mass = 1;
  float gravityScale = 1;
  bool fixedRotation = false;  // starts with Constraints::FreezeRotation
  // A body at rest may fall asleep: its contacts are then kept as they were and not recomputed
  // until something wakes it. Bodies steered by code every frame should not sleep.
  bool allowSleep = true;
};

}  // namespace engine::physics
