// Tile-map rows: resting on them, sliding along them across joints, and cells that change under
// bodies.
#include <gtest/gtest.h>

#include "PhysicsTestScene.h"

namespace physics_test {
namespace {

constexpr float kCell = 0.08f;
constexpr float kRowTop = kCell;  // row 0's top

// A climber-sized box: 0.06 wide, 0.16 tall.
constexpr Vec2 kClimberHalf{0.03f, 0.08f};

Thing Climber(PhysicsWorld& w, Vec2 at, Owner owner = 1) {
  Thing t = AddThing(w, BodyType::Dynamic, at, kClimberHalf, owner);
  return t;
}

TEST(PhysicsTileRows, BoxRestsOnRowTopWithTwoContactPoints) {
  PhysicsWorld w;
  Floor(w, -10, 10, 2);
  const Thing box = Climber(w, {0.04f, 0.4f});
  auto events = Steps(w, 100);

  const float feet = w.Position(box.body).y - kClimberHalf.y;
  EXPECT_GE(feet, kRowTop);
  EXPECT_LT(feet - kRowTop, 0.002f);

  events = For(Steps(w, 1), 1);
  ASSERT_EQ(events.size(), 1u);
  const ContactEvent& e = events[0];
  EXPECT_EQ(e.kind, ContactKind::SolidStayed);
  EXPECT_EQ(e.otherOwner, 2u);
  ASSERT_EQ(e.pointCount, 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_NEAR(e.points[i].y, kRowTop, 0.002f);
    // The two bottom corners (Box2D puts them out by its skin of 0.002).
    EXPECT_NEAR(std::abs(e.points[i].x - 0.04f), kClimberHalf.x, 0.0025f);
  }
}

struct SlideCase {
  const char* name;
  // Tile maps laid along row 0 side by side: [first, last] columns of each.
  std::vector<std::pair<int, int>> maps;
};

class PhysicsTileSlide : public ::testing::TestWithParam<SlideCase> {};

// The climber runs right, its speed set before every step as the game sets it every frame, across
// 4 units of row: at air-control speed, running speed and twice that (a joint catches a sliding
// corner at some speeds and not at others).
TEST_P(PhysicsTileSlide, SpeedNeverDropsBelowHalfOnAJoint) {
  for (float speed : {0.3f, 1.0f, 2.0f}) {
    SCOPED_TRACE(testing::Message() << "speed " << speed);
    PhysicsWorld w;
    Owner owner = 10;
    for (auto [first, last] : GetParam().maps) Floor(w, first, last, owner++);
    const Thing box = Climber(w, {-2.0f, kRowTop + kClimberHalf.y + 0.0015f});
    Steps(w, 10);
    float worst = speed;
    for (int i = 0; i < 1000 && w.Position(box.body).x < 2.0f; ++i) {
      w.SetVelocity(box.body, {speed, w.Velocity(box.body).y});
      w.Step(0.02f);
      w.TakeEvents();
      worst = std::min(worst, w.Velocity(box.body).x);
    }
    // Friction takes a little speed within each step (0.08 at most), a joint would take it all.
    EXPECT_GT(worst, 0.5f * speed);
    EXPECT_GE(w.Position(box.body).x, 2.0f);
    EXPECT_NEAR(w.Position(box.body).y - kClimberHalf.y, kRowTop, 0.002f);  // stayed on the row
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PhysicsTileSlide,
    ::testing::Values(SlideCase{"OneLongRow", {{-40, 40}}},
                      // Steel, brick band, steel: three maps end to end on one row.
                      SlideCase{"ThreeMapsEndToEnd", {{-40, -13}, {-12, 11}, {12, 40}}},
                      // A map every 5 cells: a joint every 0.4 units.
                      SlideCase{"ManyShortMaps",
                                {{-40, -36},
                                 {-35, -31},
                                 {-30, -26},
                                 {-25, -21},
                                 {-20, -16},
                                 {-15, -11},
                                 {-10, -6},
                                 {-5, -1},
                                 {0, 4},
                                 {5, 9},
                                 {10, 14},
                                 {15, 19},
                                 {20, 24},
                                 {25, 29},
                                 {30, 34},
                                 {35, 40}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A wall is a column of one-cell rows: a box pressed against it while rising must not catch on the
// joints between the rows.
TEST(PhysicsTileRows, BoxRisingAlongAWallOfRowsIsNotCaught) {
  for (float speed : {0.3f, 1.0f, 2.0f}) {
    SCOPED_TRACE(testing::Message() << "speed " << speed);
    PhysicsWorld w;
    TileRowDef def;
    TileRowCollider& wall = w.CreateTileRows(def);
    for (int y = 0; y < 60; ++y) wall.SetRow(y, {0});
    const Thing box = Climber(w, {kCell + kClimberHalf.x + 0.0015f, 0.3f});
    w.SetGravityScale(box.body, 0);
    float worst = speed;
    for (int i = 0; i < 1000 && w.Position(box.body).y < 2.0f; ++i) {
      w.SetVelocity(box.body, {-0.3f, speed});  // pressed into the wall
      w.Step(0.02f);
      w.TakeEvents();
      worst = std::min(worst, w.Velocity(box.body).y);
    }
    EXPECT_GT(worst, 0.5f * speed);
    EXPECT_GE(w.Position(box.body).y, 2.0f);  // past twenty joints
  }
}

TEST(PhysicsTileRows, RowsMergeIntoRunsAndRebuildOnlyWhatChanged) {
  PhysicsWorld w;
  TileRowDef def;
  def.owner = 2;
  TileRowCollider& tiles = w.CreateTileRows(def);
  tiles.SetRow(0, {6, 0, 1, 2, 5, 2});
  tiles.SetRow(3, {0, 1});
  tiles.Flush();
  EXPECT_EQ(tiles.RunCount(), 3);
  EXPECT_TRUE(tiles.Occupied(2, 0));
  EXPECT_FALSE(tiles.Occupied(3, 0));

  // A body resting (and asleep) on run [5, 6] is not disturbed by a change elsewhere in its row.
  BodyDef bd;
  bd.type = BodyType::Dynamic;
  bd.position = {6 * kCell, kRowTop + 0.0415f};
  bd.fixedRotation = true;
  const BodyId sleeper = w.CreateBody(bd);
  BoxDef box;
  box.halfSize = {0.03f, 0.04f};
  box.owner = 1;
  w.AddBox(sleeper, box);
  Steps(w, 150);
  ASSERT_FALSE(w.IsAwake(sleeper));

  tiles.SetCell(3, 0, true);  // joins [0, 2] into [0, 3]
  tiles.Flush();
  EXPECT_EQ(tiles.RunCount(), 3);
  EXPECT_FALSE(w.IsAwake(sleeper));
  const Aabb bounds = tiles.Bounds();
  EXPECT_NEAR(bounds.lower.x, 0, 1e-6f);
  EXPECT_NEAR(bounds.lower.y, 0, 1e-6f);
  EXPECT_NEAR(bounds.upper.x, 7 * kCell, 1e-6f);
  EXPECT_NEAR(bounds.upper.y, 4 * kCell, 1e-6f);
}

TEST(PhysicsTileRows, ClearedCellUnderRestingBodyDropsIt) {
  PhysicsWorld w;
  TileRowCollider& tiles = Floor(w, -5, 5, 2);
  // Narrower than a cell and standing in cell 0 only; allowed to sleep, so clearing must wake it.
  BodyDef bd;
  bd.type = BodyType::Dynamic;
  bd.position = {0.04f, 0.3f};
  bd.fixedRotation = true;
  const BodyId body = w.CreateBody(bd);
  BoxDef box;
  box.halfSize = kClimberHalf;
  box.owner = 1;
  w.AddBox(body, box);
  Steps(w, 150);
  ASSERT_FALSE(w.IsAwake(body));
  const float rest = w.Position(body).y;

  EXPECT_TRUE(tiles.QueryCell(0, 0).empty());  // resting on the cell, not in it
  tiles.SetCell(0, 0, false);
  const auto events = For(Steps(w, 10), 1);
  EXPECT_LT(w.Position(body).y, rest - 0.02f);
  EXPECT_EQ(Count(events, ContactKind::SolidEnded), 1);
  // Now it is in the cleared cell: refilling it would trap it.
  EXPECT_FALSE(tiles.QueryCell(0, 0).empty());
}

TEST(PhysicsTileRows, CellQueryCountsOverlapNotTouching) {
  PhysicsWorld w;
  TileRowCollider& tiles = Floor(w, 0, 3, 2);
  // A box exactly filling cell (5, 1) touches cells (4, 1) and (6, 1) only along their borders.
  const Thing block =
      AddThing(w, BodyType::Static, {5.5f * kCell, 1.5f * kCell}, {kCell / 2, kCell / 2}, 1);
  EXPECT_EQ(tiles.QueryCell(5, 1), std::vector<ColliderId>{block.collider});
  EXPECT_TRUE(tiles.QueryCell(4, 1).empty());
  EXPECT_TRUE(tiles.QueryCell(6, 1).empty());
  EXPECT_TRUE(tiles.QueryCell(1, 0).empty());  // the map's own cells do not count
}

}  // namespace
}  // namespace physics_test
