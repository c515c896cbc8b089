#pragma once
// Queries of a scene's physics, for behaviours.
#include <cstdint>
#include <initializer_list>
#include <optional>

#include "engine/core/Math.h"

namespace engine {
class World;
class Object;
}  // namespace engine

namespace engine::physics {

class RigidBody;

struct RaycastHit {
  Object* object = nullptr;  // the object of the collider hit
  Vec2 point;
  float distance = 0;
};

// The closest solid collider on the layers of `layerMask` that a ray from `origin` along
// `direction` meets within `length` world units. A ray that starts on a collider's surface and
// points into it hits it. A one-way platform is met only from on or above its top, and, when the
// ray is cast from `caster`'s feet, not while that body rises away from it.
std::optional<RaycastHit> Raycast(World& w, Vec2 origin, Vec2 direction, float length,
                                  uint32_t layerMask, const RigidBody* caster = nullptr);

// Whether any solid collider on the layers of `layerMask` comes near the box from `lower` to
// `upper`: when none does, no ray cast that stays inside the box can hit.
bool AnyColliderNear(World& w, Vec2 lower, Vec2 upper, uint32_t layerMask);

// The bit mask of named layers in the project's settings (unknown names are ignored).
uint32_t LayerMaskOf(World& w, std::initializer_list<const char*> names);

}  // namespace engine::physics
