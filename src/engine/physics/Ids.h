#pragma once
// Handles to the bodies and colliders of a PhysicsWorld. A handle is an index into the world's
// tables plus the generation of that slot: once the body or collider is gone its handle goes stale
// and every call made with it does nothing (getters return zeros), even when the slot is reused.
#include <compare>
#include <cstdint>

namespace engine::physics {

// Id of the scene object that owns a collider; the world only stores it and hands it back in
// contact events and ray hits.
using Owner = std::uint64_t;
inline constexpr Owner kNoOwner = 0;

struct BodyId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // 0 never names a live body

  bool IsNull() const { return generation == 0; }
  friend auto operator<=>(const BodyId&, const BodyId&) = default;
};

struct ColliderId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // 0 never names a live collider

  bool IsNull() const { return generation == 0; }
  friend auto operator<=>(const ColliderId&, const ColliderId&) = default;
};

}  // namespace engine::physics
