#pragma once
// What PhysicsWorld::TakeEvents hands out after a step.
#include <array>
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/physics/Ids.h"

namespace engine::physics {

enum class ContactKind : std::uint8_t {
  TriggerEntered,  // the step in which a trigger overlap began
  TriggerStayed,   // every step while the overlap lasts, the first one included
  TriggerLeft,     // the overlap ended, or one side was disabled, removed or destroyed
  SolidStayed,     // every step while two solid colliders touch, with the contact points
  SolidEnded,      // the touch ended, or one side was disabled, removed or destroyed
};

// Two points for a pair of boxes; a collider that touches two pieces of a tile map gets up to two
// points from each.
inline constexpr int kMaxContactPoints = 4;

// A contact as seen by one side of it: `collider` (owned by `owner`) is the side the event is for,
// `other` the collider it touches. Every pair gives two events, one for each side.
struct ContactEvent {
  ContactKind kind = ContactKind::TriggerEntered;
  ColliderId collider;
  Owner owner = kNoOwner;
  ColliderId other;
  Owner otherOwner = kNoOwner;
  // SolidStayed only: world points of the contact in game units, and the unit normal pointing
  // from `other` into `collider` (the way `collider` is pushed).
  int pointCount = 0;
  std::array<Vec2, kMaxContactPoints> points{};
  Vec2 normal;
};

}  // namespace engine::physics
