// Two worlds built and driven the same way end bit for bit the same.
#include <gtest/gtest.h>

#include <cstring>

#include "PhysicsTestScene.h"

namespace physics_test {
namespace {

// Holds one position per hopper per step, in hopper order: 8 hoppers over 400 steps give 3200
// entries.
struct Trace {
  std::vector<Vec2> positions;
  std::vector<ContactEvent> events;
};

// Every choice below comes from loop counters, with no clock or random numbers, so a difference
// between two runs can only come from the world itself.
Trace Play() {
  PhysicsWorld w;
  TileRowDef def;
  def.owner = 100;
  TileRowCollider& tiles = w.CreateTileRows(def);
  for (int floor = 0; floor < 3; ++floor) {
    std::vector<int> xs;
    // The gaps shift by one cell per floor: floor 0 lacks x = -14, -7, 0, 7 and 14, floor 1 lacks
    // -15, -8, -1 and so on.
    for (int x = -20; x <= 20; ++x)
      if ((x + floor) % 7 != 0) xs.push_back(x);
    tiles.SetRow(floor * 6, xs);
  }
  std::vector<Thing> hoppers;
  for (int i = 0; i < 8; ++i) {
    hoppers.push_back(AddThing(w, BodyType::Dynamic, {-1.2f + 0.3f * i, 0.3f + 0.05f * (i % 3)},
                               {0.03f, 0.08f}, static_cast<Owner>(i + 1)));
  }
  AddThing(w, BodyType::Static, {0, 0.6f}, {1.5f, 0.1f}, 200, true);
  Trace trace;
  for (int step = 0; step < 400; ++step) {
    for (std::size_t i = 0; i < hoppers.size(); ++i) {
      const BodyId b = hoppers[i].body;
      const float dir = ((step / 60 + static_cast<int>(i)) % 2) ? 1.0f : -1.0f;
      w.SetVelocity(b, {0.8f * dir, w.Velocity(b).y});
      // The offset of 13 staggers the hops: hopper 0 jumps at steps 0 and 50, hopper 1 at 37 and
      // 87.
      if ((step + static_cast<int>(i) * 13) % 50 == 0) w.ApplyImpulse(b, {0, 2.5f});
    }
    // Changes the middle row during play: false for x = -20 at step 0, true for x = 17 at step 37.
    if (step % 37 == 0) tiles.SetCell(step % 40 - 20, 6, step % 74 != 0);
    w.Step(0.02f);
    for (const ContactEvent& e : w.TakeEvents()) trace.events.push_back(e);
    for (const Thing& h : hoppers) trace.positions.push_back(w.Position(h.body));
  }
  return trace;
}

TEST(PhysicsDeterminism, TwoIdenticalRunsAgreeBitForBit) {
  const Trace a = Play();
  const Trace b = Play();
  ASSERT_EQ(a.positions.size(), b.positions.size());
  // Comparing bytes is stricter than ==, which takes 0.0 and -0.0 as equal.
  EXPECT_EQ(std::memcmp(a.positions.data(), b.positions.data(), a.positions.size() * sizeof(Vec2)),
            0);
  ASSERT_EQ(a.events.size(), b.events.size());
  for (std::size_t i = 0; i < a.events.size(); ++i) {
    const ContactEvent &p = a.events[i], &q = b.events[i];
    ASSERT_TRUE(p.kind == q.kind && p.collider == q.collider && p.other == q.other &&
                p.pointCount == q.pointCount &&
                std::memcmp(p.points.data(), q.points.data(), sizeof(p.points)) == 0)
        << "event " << i;
  }
  // Without this, two empty event lists would agree too.
  EXPECT_GT(a.events.size(), 1000u);  // the scene did touch things
}

}  // namespace
}  // namespace physics_test
