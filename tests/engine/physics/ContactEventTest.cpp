// Contact events: what a falling body reports passing a trigger, both sides of a pair, and the
// ends that disabling, removing or destroying a collider produces.
#include <gtest/gtest.h>

#include <map>

#include "PhysicsTestScene.h"

namespace physics_test {
namespace {

TEST(PhysicsContactEvents, FallingThroughTriggerEntersStaysEveryStepThenLeaves) {
  PhysicsWorld w;
  const Thing gate = AddThing(w, BodyType::Static, {0, 0}, {0.3f, 0.1f}, 2, /*trigger=*/true);
  const Thing rock = AddThing(w, BodyType::Dynamic, {0, 0.4f}, {0.04f, 0.04f}, 1);

  // Per step, the kinds that the rock was told about.
  std::vector<std::vector<ContactKind>> steps;
  for (int i = 0; i < 60; ++i) {
    w.Step(0.02f);
    std::vector<ContactKind> kinds;
    for (const ContactEvent& e : w.TakeEvents()) {
      if (e.owner == 1) {
        EXPECT_EQ(e.collider, rock.collider);
        EXPECT_EQ(e.other, gate.collider);
        EXPECT_EQ(e.otherOwner, 2u);
        kinds.push_back(e.kind);
      } else {
        EXPECT_EQ(e.owner, 2u);  // the gate's own copy
        EXPECT_EQ(e.other, rock.collider);
        EXPECT_EQ(e.otherOwner, 1u);
      }
    }
    steps.push_back(kinds);
  }

  // Quiet, then entered+stayed in one step, then stayed only, then one left, then quiet.
  std::size_t i = 0;
  while (i < steps.size() && steps[i].empty()) ++i;
  ASSERT_LT(i, steps.size());
  EXPECT_EQ(steps[i],
            (std::vector<ContactKind>{ContactKind::TriggerEntered, ContactKind::TriggerStayed}));
  ++i;
  int stayed = 1;
  while (i < steps.size() && steps[i] == std::vector<ContactKind>{ContactKind::TriggerStayed}) {
    ++stayed;
    ++i;
  }
  ASSERT_LT(i, steps.size());
  EXPECT_EQ(steps[i], std::vector<ContactKind>{ContactKind::TriggerLeft});
  for (++i; i < steps.size(); ++i) EXPECT_TRUE(steps[i].empty()) << "step " << i;
  // 0.28 of trigger and box at about 2.5 units/s: several steps inside.
  EXPECT_GE(stayed, 3);
}

TEST(PhysicsContactEvents, TriggerOverlappingTriggerReports) {
  PhysicsWorld w;
  AddThing(w, BodyType::Static, {0, 0}, {0.1f, 0.1f}, 2, true);
  const Thing probe = AddThing(w, BodyType::Dynamic, {0, 0.05f}, {0.04f, 0.04f}, 1, true);
  w.SetGravityScale(probe.body, 0);
  const auto events = For(Steps(w, 3), 1);
  EXPECT_EQ(Count(events, ContactKind::TriggerEntered), 1);
  EXPECT_EQ(Count(events, ContactKind::TriggerStayed), 3);
}

TEST(PhysicsContactEvents, SolidContactsComeForBothSidesWithOppositeNormals) {
  PhysicsWorld w;
  AddThing(w, BodyType::Static, {0, 0}, {0.5f, 0.04f}, 2);
  AddThing(w, BodyType::Dynamic, {0, 0.0801f}, {0.04f, 0.04f}, 1);
  const auto events = Steps(w, 5);
  const auto rock = For(events, 1), ground = For(events, 2);
  ASSERT_EQ(rock.size(), ground.size());
  ASSERT_FALSE(rock.empty());
  for (std::size_t i = 0; i < rock.size(); ++i) {
    EXPECT_EQ(rock[i].kind, ContactKind::SolidStayed);
    EXPECT_EQ(ground[i].kind, ContactKind::SolidStayed);
    EXPECT_NEAR(rock[i].normal.y, 1.0f, 1e-5f);  // the ground pushes the rock up
    EXPECT_NEAR(ground[i].normal.y, -1.0f, 1e-5f);
    EXPECT_EQ(rock[i].pointCount, 2);
  }
}

// Ending a contact from outside a step: each way queues the ends at once, for both sides.
enum class Ending { DisableMover, DisableGround, RemoveMover, DestroyMover };

struct EndingCase {
  const char* name;
  Ending ending;
  bool trigger;  // the ground is a trigger (else a solid the mover rests on)
};

class PhysicsContactEnds : public ::testing::TestWithParam<EndingCase> {};

TEST_P(PhysicsContactEnds, EndIsQueuedForBothSidesAndNothingFollows) {
  const EndingCase& c = GetParam();
  PhysicsWorld w;
  const Thing ground = AddThing(w, BodyType::Static, {0, 0}, {0.5f, 0.04f}, 2, c.trigger);
  const Thing mover =
      AddThing(w, BodyType::Dynamic, {0, c.trigger ? 0.0f : 0.0801f}, {0.04f, 0.04f}, 1);
  if (c.trigger) w.SetGravityScale(mover.body, 0);
  ASSERT_FALSE(Steps(w, 10).empty());

  switch (c.ending) {
    case Ending::DisableMover:
      w.SetEnabled(mover.collider, false);
      break;
    case Ending::DisableGround:
      w.SetEnabled(ground.collider, false);
      break;
    case Ending::RemoveMover:
      w.RemoveCollider(mover.collider);
      break;
    case Ending::DestroyMover:
      w.DestroyBody(mover.body);
      break;
  }
  const ContactKind end = c.trigger ? ContactKind::TriggerLeft : ContactKind::SolidEnded;
  const auto now = w.TakeEvents();  // no step in between
  ASSERT_EQ(now.size(), 2u);
  EXPECT_EQ(now[0].kind, end);
  EXPECT_EQ(now[1].kind, end);
  EXPECT_EQ(now[0].owner + now[1].owner, 3u);  // one for each side
  EXPECT_EQ(now[0].other, now[1].collider);

  EXPECT_TRUE(Steps(w, 10).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, PhysicsContactEnds,
    ::testing::Values(EndingCase{"DisableMoverOnSolid", Ending::DisableMover, false},
                      EndingCase{"DisableGroundUnderMover", Ending::DisableGround, false},
                      EndingCase{"RemoveMoverFromSolid", Ending::RemoveMover, false},
                      EndingCase{"DestroyMoverOnSolid", Ending::DestroyMover, false},
                      EndingCase{"DisableMoverInTrigger", Ending::DisableMover, true},
                      EndingCase{"DisableTriggerAroundMover", Ending::DisableGround, true},
                      EndingCase{"DestroyMoverInTrigger", Ending::DestroyMover, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsContactEvents, ReenabledColliderEntersAgainAtTheNextStep) {
  PhysicsWorld w;
  AddThing(w, BodyType::Static, {0, 0}, {0.3f, 0.3f}, 2, true);
  const Thing mover = AddThing(w, BodyType::Dynamic, {0, 0}, {0.04f, 0.04f}, 1);
  w.SetGravityScale(mover.body, 0);
  Steps(w, 2);
  w.SetEnabled(mover.collider, false);
  EXPECT_EQ(Count(For(w.TakeEvents(), 1), ContactKind::TriggerLeft), 1);
  w.SetEnabled(mover.collider, true);
  const auto again = For(Steps(w, 1), 1);
  EXPECT_EQ(Count(again, ContactKind::TriggerEntered), 1);
}

TEST(PhysicsContactEvents, ReshapingABoxKeepsItsContact) {
  PhysicsWorld w;
  AddThing(w, BodyType::Static, {0, 0}, {0.5f, 0.04f}, 2);
  const Thing mover = AddThing(w, BodyType::Dynamic, {0, 0.0801f}, {0.04f, 0.04f}, 1);
  Steps(w, 20);
  // Mirrored: the box moves to the other side of the body's origin.
  w.SetBox(mover.collider, {0.01f, 0}, {0.04f, 0.04f});
  const auto events = For(Steps(w, 3), 1);
  EXPECT_EQ(Count(events, ContactKind::SolidEnded), 0);
  EXPECT_EQ(Count(events, ContactKind::SolidStayed), 3);
  EXPECT_NEAR(w.Bounds(mover.collider).Center().x, 0.01f, 1e-5f);
}

TEST(PhysicsContactEvents, KindsComeGroupedInOrder) {
  PhysicsWorld w;
  AddThing(w, BodyType::Static, {0, 0}, {0.5f, 0.04f}, 10);           // floor
  AddThing(w, BodyType::Static, {0, 0.08f}, {0.5f, 0.1f}, 11, true);  // trigger over it
  AddThing(w, BodyType::Dynamic, {0, 0.0801f}, {0.04f, 0.04f}, 1);
  AddThing(w, BodyType::Dynamic, {0.2f, 0.0801f}, {0.04f, 0.04f}, 2);
  const auto events = Steps(w, 1);
  ASSERT_FALSE(events.empty());
  for (std::size_t i = 1; i < events.size(); ++i) {
    EXPECT_LE(events[i - 1].kind, events[i].kind) << "event " << i;
  }
  EXPECT_EQ(Count(events, ContactKind::TriggerEntered), 4);
  EXPECT_EQ(Count(events, ContactKind::SolidStayed), 4);
}

// A crowd touches hundreds of pairs in a step: within each kind they still come by collider ids,
// the lower first, each pair as two events.
TEST(PhysicsContactEvents, ACrowdsPairsComeInIdOrder) {
  PhysicsWorld w;
  AddThing(w, BodyType::Static, {0, 0}, {2, 0.04f}, 1);          // floor
  AddThing(w, BodyType::Static, {0, 0.6f}, {2, 0.6f}, 2, true);  // mist over the crowd
  for (int row = 0; row < 12; ++row)
    for (int col = 0; col < 40; ++col)
      AddThing(w, BodyType::Dynamic, {-1.6f + 0.08f * col, 0.08f + 0.0801f * row}, {0.04f, 0.04f},
               100 + static_cast<Owner>(row * 40 + col));
  const auto events = Steps(w, 3);
  std::map<ContactKind, int> pairs;
  for (std::size_t i = 0; i + 1 < events.size(); i += 2) {
    const ContactEvent& e = events[i];
    ASSERT_EQ(events[i + 1].kind, e.kind) << "event " << i;
    ASSERT_EQ(events[i + 1].collider, e.other) << "event " << i;
    ASSERT_LT(e.collider, e.other) << "event " << i;
    if (i >= 2 && events[i - 2].kind == e.kind) {
      const ContactEvent& before = events[i - 2];
      ASSERT_TRUE(before.collider < e.collider ||
                  (before.collider == e.collider && before.other < e.other))
          << "event " << i;
    }
    ++pairs[e.kind];
  }
  EXPECT_GT(pairs[ContactKind::SolidStayed], 300);
  EXPECT_GT(pairs[ContactKind::TriggerStayed], 300);
}

}  // namespace
}  // namespace physics_test
