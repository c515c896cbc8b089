// How bodies move: impulses and mass, freezing, and one-way platforms.
#include <gtest/gtest.h>

#include "PhysicsTestScene.h"

namespace physics_test {
namespace {

TEST(PhysicsBodies, ImpulseChangesVelocityByImpulseOverMass) {
  for (float mass : {0.5f, 1.0f, 1.2f}) {
    PhysicsWorld w;
    BodyDef bd;
    bd.type = BodyType::Dynamic;
    bd.mass = mass;
    const BodyId body = w.CreateBody(bd);
    BoxDef box;
    box.halfSize = {0.03f, 0.08f};  // its size must not matter
    w.AddBox(body, box);
    w.ApplyImpulse(body, {0, 3});
    EXPECT_NEAR(w.Velocity(body).y, 3 / mass, 1e-5f) << "mass " << mass;
    // One step of gravity at scale 0.75, in game units.
    w.SetGravityScale(body, 0.75f);
    w.Step(0.02f);
    EXPECT_NEAR(w.Velocity(body).y, 3 / mass - 9.81f * 0.75f * 0.02f, 1e-4f);
  }
}

TEST(PhysicsBodies, FreezeAllHoldsStillKeepsContactsAndReleaseFalls) {
  PhysicsWorld w;
  AddThing(w, BodyType::Static, {0, 1}, {0.2f, 0.2f}, 2, /*trigger=*/true);
  const Thing body = AddThing(w, BodyType::Dynamic, {0, 1}, {0.04f, 0.04f}, 1);
  w.SetVelocity(body.body, {0.5f, -1});
  w.SetConstraints(body.body, Constraints::FreezeAll);
  const Vec2 pinned = w.Position(body.body);
  w.ApplyImpulse(body.body, {0, 5});    // ignored while frozen
  w.SetGravityScale(body.body, 0.75f);  // kept for the release

  const auto events = For(Steps(w, 50), 1);
  EXPECT_EQ(w.Position(body.body), pinned);  // bit for bit
  EXPECT_EQ(w.Velocity(body.body), (Vec2{0, 0}));
  EXPECT_EQ(Count(events, ContactKind::TriggerEntered), 1);
  EXPECT_EQ(Count(events, ContactKind::TriggerStayed), 50);

  w.SetConstraints(body.body, Constraints::FreezeRotation);
  Steps(w, 10);
  // Ten steps of gravity at scale 0.75 from rest: v = 10 * 0.02 * 9.81 * 0.75.
  EXPECT_NEAR(w.Velocity(body.body).y, -1.4715f, 1e-3f);
  EXPECT_LT(w.Position(body.body).y, pinned.y - 0.1f);
}

TEST(PhysicsBodies, ADestroyedFrozenBodyLeavesNoPinBehind) {
  // The frozen bodies are listed apart: a body made in a destroyed frozen body's place falls.
  PhysicsWorld w;
  const Thing gone = AddThing(w, BodyType::Dynamic, {0, 1}, {0.04f, 0.04f}, 1);
  const Thing kept = AddThing(w, BodyType::Dynamic, {1, 1}, {0.04f, 0.04f}, 1);
  w.SetConstraints(gone.body, Constraints::FreezeAll);
  w.SetConstraints(kept.body, Constraints::FreezeAll);
  Steps(w, 5);
  w.DestroyBody(gone.body);
  const Thing fresh = AddThing(w, BodyType::Dynamic, {0, 1}, {0.04f, 0.04f}, 1);
  EXPECT_EQ(fresh.body.index, gone.body.index);  // the same slot, taken again
  Steps(w, 10);
  EXPECT_LT(w.Velocity(fresh.body).y, -1.5f);  // ten steps of gravity: about -1.96
  EXPECT_EQ(w.Position(kept.body), (Vec2{1, 1}));
}

TEST(PhysicsBodies, OneWayPlatformHoldsFromAboveAndLetsThroughFromBelow) {
  PhysicsWorld w;
  BodyDef pd;
  const BodyId platform = w.CreateBody(pd);
  BoxDef plank;
  plank.halfSize = {0.5f, 0.04f};
  plank.oneWay = true;
  plank.owner = 9;
  w.AddBox(platform, plank);
  const float top = 0.04f;

  const Thing sitter = AddThing(w, BodyType::Dynamic, {-0.3f, 0.3f}, {0.03f, 0.04f}, 1);
  const Thing jumper = AddThing(w, BodyType::Dynamic, {0.3f, -0.4f}, {0.03f, 0.04f}, 2);
  Steps(w, 5);
  w.SetVelocity(jumper.body, {0, 0});
  w.ApplyImpulse(jumper.body, {0, 3.5f});

  float highest = -1;
  bool touchedGoingUp = false;
  for (int i = 0; i < 150; ++i) {
    w.Step(0.02f);
    const float vy = w.Velocity(jumper.body).y;
    highest = std::max(highest, w.Position(jumper.body).y);
    for (const ContactEvent& e : For(w.TakeEvents(), 2)) {
      if (e.kind == ContactKind::SolidStayed && vy > 0.5f) touchedGoingUp = true;
    }
  }
  EXPECT_FALSE(touchedGoingUp);             // no solid contact while passing through
  EXPECT_GT(highest - 0.04f, top + 0.03f);  // its feet went well above the top
  for (const Thing& t : {sitter, jumper}) {
    const float feet = w.Position(t.body).y - 0.04f;
    EXPECT_GE(feet, top);
    EXPECT_LT(feet - top, 0.002f);
  }
}

}  // namespace
}  // namespace physics_test
