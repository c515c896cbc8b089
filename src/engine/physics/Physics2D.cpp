/*
 * Answers a scene's queries by bringing its physics up to date, passing the question on and
 * turning the owner id of a hit back into an object. Without a physics system, rays miss and no
 * collider is near.
 */
#include "engine/physics/Physics2D.h"

#include "engine/core/Services.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/RigidBody.h"

namespace engine::physics {

std::optional<RaycastHit> Raycast(World& w, Vec2 origin, Vec2 direction, float length,
                                  uint32_t layerMask, const RigidBody* caster) {
  PhysicsScene* s = w.system<PhysicsScene>();
  if (!s) return std::nullopt;
  // Must come before the cast, or the ray would meet bodies and tiles where they stood at the last
  // update.
  s->PrepareQuery();
  // Stays empty without a caster, so one-way platforms are then judged by height alone.
  std::optional<Vec2> velocity;
  if (caster) velocity = caster->velocity();
  auto hit = s->physics().RayCast(origin, direction, length, layerMask, false, velocity);
  if (!hit) return std::nullopt;
  RaycastHit out;
  out.object = s->ObjectOf(hit->owner);
  out.point = hit->point;
  out.distance = hit->distance;
  return out;
}

bool AnyColliderNear(World& w, Vec2 lower, Vec2 upper, uint32_t layerMask) {
  PhysicsScene* s = w.system<PhysicsScene>();
  if (!s) return false;
  // The same preparation as a ray cast's, so that the casts which may follow find it done.
  s->PrepareQuery();
  return s->physics().AnyColliderNear({lower, upper}, layerMask, false);
}

uint32_t LayerMaskOf(World& w, std::initializer_list<const char*> names) {
  const ProjectSettings* settings = w.services().settings;
  if (!settings) return 0;
  std::vector<std::string> list(names.begin(), names.end());
  return settings->MaskOf(list);
}

}  // namespace engine::physics
