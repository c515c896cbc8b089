#pragma once
// What the world keeps per body and per collider next to Box2D's own objects. Box2D fixtures carry
// their collider's index + 1 in userData.pointer; the generation is read from the table.
#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

#include "engine/physics/BoxDef.h"
#include "engine/physics/Constraints.h"
#include "engine/physics/Ids.h"
#include "engine/physics/SlotMap.h"

namespace engine::physics {

class TileRowCollider;

struct BodyRecord {
  b2Body* body = nullptr;
  float mass = 1;
  float gravityScale = 1;  // as the game set it; Box2D sees 0 while frozen
  Constraints constraints = Constraints::None;
  b2Vec2 pinPosition{0, 0};  // where a frozen body is kept
  float pinAngle = 0;
  bool ownedByTiles = false;             // the static body of a tile map: not the game's to destroy
  bool maySleep = false;                 // a moving body that is allowed to fall asleep
  std::vector<std::uint32_t> colliders;  // indices, in the order they were added
};

struct ColliderRecord {
  std::uint32_t body = 0;            // index of its body
  BoxDef def;                        // for tile maps: only the flags, layer and owner count
  b2Fixture* fixture = nullptr;      // a box's fixture; null while disabled
  TileRowCollider* tiles = nullptr;  // set for a tile map, which has one fixture per run
};

using BodyTable = SlotMap<BodyRecord>;
using ColliderTable = SlotMap<ColliderRecord>;

inline std::uint32_t ColliderIndexOf(const b2Fixture* fixture) {
  // Box2D 2.4 only offers a non-const accessor; reading through it changes nothing.
  return static_cast<std::uint32_t>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer - 1);
}

inline ColliderId ColliderIdOf(const b2Fixture* fixture, const ColliderTable& table) {
  const std::uint32_t index = ColliderIndexOf(fixture);
  return {index, table.GenerationAt(index)};
}

}  // namespace engine::physics
