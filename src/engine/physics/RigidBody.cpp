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

Vec2 RigidBody::velocity() const {
  PhysicsScene* s = scene();
  return s ? s->physics().Velocity(s->BodyOf(*this)) : lastVelocity;
}

void RigidBody::SetVelocity(Vec2 v) {
  lastVelocity = v;
  if (PhysicsScene* s = scene()) s->physics().SetVelocity(s->BodyOf(*this), v);
}

void RigidBody::AddImpulse(Vec2 impulse) {
  if (PhysicsScene* s = scene()) {
    s->physics().ApplyImpulse(s->BodyOf(*this), impulse);
    lastVelocity = s->physics().Velocity(s->BodyOf(*this));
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
  if (PhysicsScene* s = scene()) s->AddBody(*this);
}

void RigidBody::OnLeaveWorld() {
  if (PhysicsScene* s = scene()) s->RemoveBody(*this);
}

void RigidBody::OnActiveChanged(bool) {
  if (PhysicsScene* s = scene()) s->ActivityChanged(object());
}

}  // namespace engine::physics

FP_REGISTER_KIND(engine::physics::RigidBody)
