// Ray casts: layer masks, triggers, and rays that start on or in a collider.
#include <gtest/gtest.h>

#include "PhysicsTestScene.h"

namespace physics_test {
namespace {

// Three boxes straight below the origin, nearest first: a trigger on "Ground", a box on "Water",
// a box on "Ground".
class PhysicsRayCast : public ::testing::Test {
 protected:
  PhysicsRayCast() : w_(Def()) {
    ground_ = w_.Layers().IndexOf("Ground");
    water_ = w_.Layers().IndexOf("Water");
    mist_ = AddThing(w_, BodyType::Static, {0, -0.2f}, {0.1f, 0.04f}, 30, true, ground_);
    pond_ = AddThing(w_, BodyType::Static, {0, -0.5f}, {0.1f, 0.04f}, 20, false, water_);
    rock_ = AddThing(w_, BodyType::Static, {0, -1.0f}, {0.1f, 0.04f}, 10, false, ground_);
  }
  static WorldDef Def() {
    WorldDef def;
    def.layers.Add("Ground");
    def.layers.Add("Water");
    def.layers.Add("Sky");
    return def;
  }
  std::uint32_t Bit(int layer) const { return LayerMatrix::Bit(layer); }

  PhysicsWorld w_;
  int ground_ = 0, water_ = 0;
  Thing mist_, pond_, rock_;
};

TEST_F(PhysicsRayCast, MaskPicksTheClosestColliderOnItsLayers) {
  struct Case {
    std::uint32_t mask;
    bool triggers;
    Owner expected;  // kNoOwner: no hit
    float distance;
  };
  const Case cases[] = {
      {Bit(ground_), false, 10, 0.96f},
      {Bit(water_), false, 20, 0.46f},
      {Bit(ground_) | Bit(water_), false, 20, 0.46f},
      {Bit(ground_), true, 30, 0.16f},
      {LayerMatrix::Bit(w_.Layers().IndexOf("Sky")), true, kNoOwner, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mask " << c.mask << " triggers " << c.triggers);
    const auto hit = w_.RayCast({0, 0}, {0, -3}, 2, c.mask, c.triggers);  // direction unnormalised
    if (c.expected == kNoOwner) {
      EXPECT_FALSE(hit);
      continue;
    }
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->owner, c.expected);
    EXPECT_NEAR(hit->distance, c.distance, 1e-5f);
    EXPECT_NEAR(hit->point.y, -c.distance, 1e-5f);
    EXPECT_NEAR(hit->normal.y, 1, 1e-5f);
  }
  EXPECT_FALSE(w_.RayCast({0, 0}, {0, -1}, 0.9f, Bit(ground_)));  // too short
}

TEST_F(PhysicsRayCast, RayStartingOnOrInsideAColliderHitsItOnlyWhenHeadingIn) {
  struct Case {
    const char* name;
    Vec2 origin, direction;
    bool hits;
  };
  const float top = -1.0f + 0.04f, bottom = -1.0f - 0.04f;
  const Case cases[] = {
      {"on the top face, heading down", {0, top}, {0, -1}, true},
      {"on the top corner, heading down", {0.1f, top}, {0, -1}, true},
      {"on the top face, heading up", {0, top}, {0, 1}, false},
      {"on the top face, heading along it", {0, top}, {1, 0}, false},
      {"on the bottom face, heading down", {0, bottom}, {0, -1}, false},
      {"inside, heading anywhere", {0.05f, -1.0f}, {1, 0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto hit = w_.RayCast(c.origin, c.direction, 0.02f, Bit(ground_));
    ASSERT_EQ(hit.has_value(), c.hits);
    if (!hit) continue;
    EXPECT_EQ(hit->owner, 10u);
    EXPECT_EQ(hit->distance, 0);
    EXPECT_EQ(hit->point, c.origin);
  }
}

TEST(PhysicsRayCastTiles, GroundProbeFromTheRowTopAndFromRestingFeet) {
  PhysicsWorld w;
  TileRowCollider& tiles = Floor(w, -3, 3, 2);
  // Straight on the row's top, computed the way a caller would.
  const float top = tiles.CellBounds(0, 0).upper.y;
  const auto on = w.RayCast({0.1f, top}, {0, -1}, 0.02f);
  ASSERT_TRUE(on);
  EXPECT_EQ(on->owner, 2u);
  EXPECT_EQ(on->collider, tiles.Collider());

  // From the feet of a body resting there: they float just above the top, well within 0.02.
  const Thing box = AddThing(w, BodyType::Dynamic, {0, 0.3f}, {0.03f, 0.08f}, 1);
  Steps(w, 100);
  const Aabb feet = w.Bounds(box.collider);
  for (float x : {feet.lower.x, feet.upper.x}) {
    const auto hit = w.RayCast({x, feet.lower.y}, {0, -1}, 0.02f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->owner, 2u);
    EXPECT_LT(hit->distance, 0.002f);
  }
  // A cleared cell is seen at once, before the next step.
  tiles.SetCell(-3, 0, false);
  EXPECT_FALSE(w.RayCast({-3 * 0.08f + 0.04f, top}, {0, -1}, 0.02f));
}

// Rays find bodies wherever they went since the last cast: teleported far, fallen through many
// steps, switched off and on, destroyed; and a collider taller than anything around it.
TEST(PhysicsRayCastMoving, FindsEachColliderWhereItStandsNow) {
  PhysicsWorld w;
  const Thing crate = AddThing(w, BodyType::Dynamic, {0, 0}, {0.05f, 0.05f}, 1);
  const Thing pillar = AddThing(w, BodyType::Static, {1, 0}, {0.05f, 40}, 2);
  auto below = [&w](Vec2 from) {
    const auto hit = w.RayCast(from, {0, -1}, 0.5f);
    return hit ? hit->owner : kNoOwner;
  };
  EXPECT_EQ(below({0, 0.2f}), 1);
  EXPECT_EQ(below({1, 39}), 2);
  EXPECT_EQ(below({1, -39}), 2);

  w.SetTransform(crate.body, {0, 30}, 0);
  EXPECT_EQ(below({0, 0.2f}), kNoOwner);
  EXPECT_EQ(below({0, 30.2f}), 1);
  // Falling: after every step the ray just above the crate finds it, one far above does not.
  for (int i = 0; i < 150; ++i) {
    w.Step(0.02f);
    const Vec2 p = w.Position(crate.body);
    ASSERT_EQ(below({0, p.y + 0.2f}), 1) << "step " << i << " at " << p.y;
    ASSERT_EQ(below({0, p.y + 2}), kNoOwner) << "step " << i;
  }
  const Vec2 p = w.Position(crate.body);
  // A long ray looks past many cells.
  const auto far = w.RayCast({0, p.y + 20}, {0, -1}, 40);
  ASSERT_TRUE(far);
  EXPECT_EQ(far->owner, 1);
  w.SetEnabled(crate.collider, false);
  EXPECT_EQ(below({0, p.y + 0.2f}), kNoOwner);
  w.SetEnabled(crate.collider, true);
  EXPECT_EQ(below({0, p.y + 0.2f}), 1);
  w.DestroyBody(crate.body);
  EXPECT_EQ(below({0, p.y + 0.2f}), kNoOwner);
  w.SetTransform(pillar.body, {0, 0}, 0);
  EXPECT_EQ(below({1, 0}), kNoOwner);
  EXPECT_EQ(below({0, 39}), 2);
}

}  // namespace
}  // namespace physics_test
