/*
 * Passes a component's velocity, gravity scale and constraints on to its physics body, keeping
 * copies in its own fields so that they can be set and read with no scene. Entering the world
 * caches the scene and body id, which the velocity calls go through; the other setters look the
 * scene up anew.
 */
#include "engine/physics/RigidBody.h"

#include "engine/core/Kinds.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsScene.h"

namespace engine::physics {

void RigidBody::Fields(FieldVisitor& v) {
  v.Enum("type", type, {"Static", "Kinematic", "Dynamic"});
  v("mass", mass);
  v("gravityScale", gravityScale);
  v.Enum("constraints", constraints, {"None", "FreezeRotation", "FreezeAll"});
  v("velocity", lastVelocity);
}

PhysicsScene* RigidBody::scene() const {
  return world().system<PhysicsScene>();
}

RigidBody::Link RigidBody::Linked() const {
  // Without a registration the scene is looked up, and the id stays default when there is none, so
  // callers test the scene before using the id.
  if (registeredScene_) return {registeredScene_, registeredId_};
  PhysicsScene* s = scene();
  return {s, s ? s->BodyOf(*this) : BodyId{}};
}

Vec2 RigidBody::velocity() const {
  const Link l = Linked();
  return l.scene ? l.scene->physics().Velocity(l.id) : lastVelocity;
}

void RigidBody::SetVelocity(Vec2 v) {
  lastVelocity = v;
  const Link l = Linked();
  if (l.scene) l.scene->physics().SetVelocity(l.id, v);
}

void RigidBody::AddImpulse(Vec2 impulse) {
  const Link l = Linked();
  if (l.scene) {
    l.scene->physics().ApplyImpulse(l.id, impulse);
    // Read back because the physics service works out the change; with no scene the impulse is
    // dropped.
    lastVelocity = l.scene->physics().Velocity(l.id);
  }
}

void RigidBody::SetGravityScale(float g) {
  gravityScale = g;
  if (PhysicsScene* s = scene()) s->physics().SetGravityScale(s->BodyOf(*this), g);
}

void RigidBody::SetConstraints(Constraints c) {
  constraints = c;
  if (PhysicsScene* s = scene()) {
    if (!object().ActiveInHierarchy()) return;  // applied when the object is active again
    s->physics().SetConstraints(s->BodyOf(*this), c);
  }
}

void RigidBody::OnEnterWorld() {
  PhysicsScene* s = scene();
  if (!s) return;
  s->AddBody(*this);
  // A scene's systems stay for its lifetime, and only leaving the world unregisters the body.
  registeredScene_ = s;
  registeredId_ = s->BodyOf(*this);
}

void RigidBody::OnLeaveWorld() {
  // The cached link is cleared before the body is removed, so no stale id outlives it.
  registeredScene_ = nullptr;
  registeredId_ = BodyId{};
  if (PhysicsScene* s = scene()) s->RemoveBody(*this);
}

void RigidBody::OnActiveChanged(bool) {
  if (PhysicsScene* s = scene()) s->ActivityChanged(object());
}

}  // namespace engine::physics

FP_REGISTER_KIND(engine::physics::RigidBody)
