#pragma once
// A box collider, added to a body with PhysicsWorld::AddBox.
#include "engine/core/Math.h"
#include "engine/physics/Ids.h"

namespace engine::physics {

struct BoxDef {
  Vec2 center;                  // in the body's own frame, game units
  Vec2 halfSize{0.04f, 0.04f};  // half width and half height, game units
  float angle = 0;              // of the box in the body's frame, radians
  // A trigger only reports overlaps (TriggerEntered/Stayed/Left) and never pushes anything.
  bool isTrigger = false;
  // A one-way platform: bodies whose feet are below its top pass through it (from below or from
  // the sides); bodies that come down on it from above stand on it.
  bool oneWay = false;
  int layer = 0;  // 0..15, see LayerMatrix
  // A disabled collider takes no part in contacts or queries, as if it had been removed, but
  // keeps its handle and its settings.
  bool enabled = true;
  Owner owner = kNoOwner;
  float friction = 0.4f;
  float restitution = 0;
};

}  // namespace engine::physics
