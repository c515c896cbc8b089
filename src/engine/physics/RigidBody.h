#pragma once
// A rigid body on its object: the physics scene moves the object by it. Positions set by code
// (teleports, walking by translation, re-parenting) are carried to the body before the next step.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/BodyType.h"
#include "engine/physics/Constraints.h"
#include "engine/physics/Ids.h"

namespace engine::physics {

class PhysicsScene;

class RigidBody : public Component {
  FP_KIND(RigidBody)
 public:
  using Type = BodyType;
  // FreezeAll keeps the body where it is (no movement, no rotation) until released.
  using Constraints = physics::Constraints;

  // Configuration (scene file).
  Type type = Type::Dynamic;
  float mass = 1;
  float gravityScale = 1;
  Constraints constraints = Constraints::FreezeRotation;

  void Fields(FieldVisitor& v) override;

  Vec2 velocity() const;
  void SetVelocity(Vec2 v);
  // A momentum change: the velocity rises by impulse / mass.
  void AddImpulse(Vec2 impulse);
  void SetGravityScale(float g);
  void SetConstraints(Constraints c);

  void OnEnterWorld() override;
  void OnLeaveWorld() override;
  void OnActiveChanged(bool active) override;

  // --- for the physics scene ---
  uint32_t bodyId = 0;  // 0 while not in a physics scene
  Vec2 lastVelocity;    // as of the last step, for the state dump

 private:
  PhysicsScene* scene() const;
  // The scene this body is registered with and its id there; the scene alone (and no id) while
  // it is not registered.
  struct Link {
    PhysicsScene* scene;
    BodyId id;
  };
  Link Linked() const;

  // Set from entering the world until leaving it, where the registration cannot change, so the
  // accessors called every frame need not look the scene and the body up.
  PhysicsScene* registeredScene_ = nullptr;
  BodyId registeredId_;
};

}  // namespace engine::physics
