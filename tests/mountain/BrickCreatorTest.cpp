// The icicle spawner: which bricks are candidates, which one gets the icicle, and its clocks.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "creatures/CreaturesFixture.h"
#include "mountain/BrickCreator.h"
#include "mountain/FallinIcePart.h"

namespace creaturestest {
namespace {

using engine::Int3;
using game::BrickCreator;

struct Spawner {
  CreaturesFixture f;
  BrickCreator& s;
  explicit Spawner(uint64_t seed = 1)
      : f("Spawner", seed), s(f.Get<BrickCreator>("Grid/BrickMap")) {}

  void Brick(int x, int y) { f.Paint("BrickMap", x, x, y, "GrassBrick"); }
  void Clear(int x, int y) { f.Paint("BrickMap", x, x, y, ""); }
  void ClimberAt(float y) { f.Find("Climber").SetPosition({0, y, 0}); }
  bool Listed(int x, int y) const {
    for (const Int3& c : s.tilePoses)
      if (c == Int3{x, y, 0}) return true;
    return false;
  }
  // The cell whose centre the last icicle hangs under.
  Int3 Target() const { return s.brickMap->WorldToCell(s.targetPos); }
  // Runs until the first icicle is made.
  void UntilIcicle() {
    ASSERT_GT(f.FramesUntil([&] { return bool(s.obj); }), 0);
  }
  // Takes the icicle away and lets the spawner draw again at once, skipping its pause.
  Int3 DrawAgain() {
    if (s.obj) f.world().DestroyImmediate(*s.obj);
    s.restartCycle = false;
    s.isCreated = false;
    f.Frame();
    EXPECT_TRUE(s.obj);
    return Target();
  }
};

TEST(BrickCreator, WarmsUpThenHangsTheIcicleUnderASingleBrick) {
  Spawner sp;
  sp.Brick(3, 5);
  sp.f.Frame();
  const double start = sp.f.now();
  sp.UntilIcicle();
  // The warm-up ends in one frame and the icicle is made in the next.
  EXPECT_NEAR(sp.f.now() - start, 1.5 + kFrame, 1.5 * kFrame);
  EXPECT_EQ(sp.Target(), (Int3{3, 4, 0}));
  const engine::Vec3 at = sp.s.obj->Position();
  EXPECT_NEAR(at.x, 0.28f, 1e-5);
  EXPECT_NEAR(at.y, 4.5f * 0.08f - 0.04f, 1e-5);
  EXPECT_NE(sp.s.obj->Get<game::FallinIcePart>(), nullptr);
  EXPECT_TRUE(sp.s.isCreated);
  EXPECT_TRUE(sp.s.restartCycle);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(sp.DrawAgain(), (Int3{3, 4, 0}));
}

TEST(BrickCreator, NoIcicleWithoutACandidateThenOneOnTheFirstFrameThereIs) {
  Spawner sp;
  sp.Brick(0, -3);  // below the climber
  sp.Brick(0, 13);  // above the view's top edge (y = 1)
  sp.f.Frames(150);
  EXPECT_FALSE(sp.s.obj);
  EXPECT_TRUE(sp.s.tilePoses.empty());
  sp.Brick(1, 11);
  sp.f.Frame();
  ASSERT_TRUE(sp.s.obj);
  EXPECT_EQ(sp.Target(), (Int3{1, 10, 0}));
}

TEST(BrickCreator, OfTwoCandidatesTheOneFoundFirstGetsTheIcicle) {
  // Cells are visited row by row from the bottom, left to right within a row.
  struct Case {
    Int3 a, b, expected;
  };
  for (const Case& c :
       {Case{{6, 5, 0}, {-4, 5, 0}, {-4, 4, 0}}, Case{{-4, 7, 0}, {6, 3, 0}, {6, 2, 0}}}) {
    for (uint64_t seed : {1u, 2u, 3u}) {
      Spawner sp(seed);
      sp.Brick(c.a.x, c.a.y);
      sp.Brick(c.b.x, c.b.y);
      sp.UntilIcicle();
      EXPECT_EQ(sp.Target(), c.expected) << "seed " << seed;
      for (int i = 0; i < 10; ++i) EXPECT_EQ(sp.DrawAgain(), c.expected) << "seed " << seed;
    }
  }
}

TEST(BrickCreator, TheNewestCandidateIsNeverDrawn) {
  Spawner sp;
  sp.Brick(-8, 5);
  sp.Brick(0, 5);
  sp.Brick(8, 5);
  sp.UntilIcicle();
  std::set<int> columns{sp.Target().x};
  for (int i = 0; i < 60; ++i) columns.insert(sp.DrawAgain().x);
  EXPECT_EQ(columns, (std::set<int>{-8, 0}));
}

TEST(BrickCreator, StackedCandidatesHangTheIcicleUnderTheLowerBrick) {
  struct Case {
    const char* what;
    std::vector<Int3> bricks;
    std::set<int> rows;  // the rows the icicle may hang in (column 2)
  };
  const std::vector<Case> cases = {
      {"two stacked", {{2, 5, 0}, {2, 6, 0}, {9, 6, 0}}, {4}},
      // Drawing the top one of three puts the icicle into the lowest brick's own cell.
      {"three stacked", {{2, 5, 0}, {2, 6, 0}, {2, 7, 0}, {9, 7, 0}}, {4, 5}},
  };
  for (const Case& c : cases) {
    Spawner sp;
    for (const Int3& b : c.bricks) sp.Brick(b.x, b.y);
    sp.UntilIcicle();
    std::set<int> rows;
    for (int i = 0; i < 60; ++i) {
      const Int3 t = sp.DrawAgain();
      EXPECT_EQ(t.x, 2) << c.what;
      rows.insert(t.y);
    }
    EXPECT_EQ(rows, c.rows) << c.what;
  }
}

TEST(BrickCreator, BrokenOrPassedBricksLeaveTheListAndTheHangingIcicleStays) {
  Spawner sp;
  sp.Brick(0, 5);
  sp.Brick(3, 5);
  sp.Brick(6, 5);
  sp.f.Frame();
  ASSERT_EQ(sp.s.tilePoses.size(), 3u);
  sp.UntilIcicle();
  const engine::Vec3 hanging = sp.s.obj->Position();

  // Two neighbouring entries broken at once: the one that slides into the first one's place is
  // examined on the next pass.
  sp.Clear(0, 5);
  sp.Clear(3, 5);
  sp.f.Frame();
  EXPECT_EQ(sp.s.tilePoses, (std::vector<Int3>{{3, 5, 0}, {6, 5, 0}}));
  sp.f.Frame();
  EXPECT_EQ(sp.s.tilePoses, (std::vector<Int3>{{6, 5, 0}}));
  ASSERT_TRUE(sp.s.obj);
  EXPECT_NEAR(sp.s.obj->Position().x, hanging.x, 1e-6);

  // The view's lower edge passing the brick drops it too.
  sp.f.Find("Main Camera").SetPosition({0, 1.5f, -10});
  sp.f.Frame();
  EXPECT_TRUE(sp.s.tilePoses.empty());
}

TEST(BrickCreator, TheListFollowsChangesToRowsItHasAlreadyScanned) {
  Spawner sp;
  sp.Brick(0, 5);
  sp.f.Frame();
  ASSERT_TRUE(sp.Listed(0, 5));
  // A brick painted into a row whose bricks are all listed.
  sp.Brick(3, 5);
  sp.f.Frame();
  EXPECT_TRUE(sp.Listed(3, 5));
  sp.Clear(0, 5);
  sp.f.Frame();
  EXPECT_FALSE(sp.Listed(0, 5));
  EXPECT_TRUE(sp.Listed(3, 5));

  // The view's lower edge passes the row while the row stays between the climber and the top
  // edge: the brick is dropped, and listed again once the view comes back down.
  engine::Object& camera = sp.f.Find("Main Camera");
  const engine::Vec3 home = camera.Position();
  camera.SetPosition({0, 1.5f, -10});
  sp.f.Frame();
  EXPECT_FALSE(sp.Listed(3, 5));
  camera.SetPosition(home);
  sp.f.Frame();
  EXPECT_TRUE(sp.Listed(3, 5));

  // A lower brick listed after the others, then passed by the climber.
  sp.Brick(0, 3);
  sp.f.Frame();
  ASSERT_TRUE(sp.Listed(0, 3));
  sp.ClimberAt(sp.f.Map("BrickMap").GetCellCenterWorld(Int3{0, 4, 0}).y);
  sp.f.Frame();
  EXPECT_FALSE(sp.Listed(0, 3));
  EXPECT_TRUE(sp.Listed(3, 5));
}

TEST(BrickCreator, ABrickLevelWithTheClimberIsNeitherAddedNorRemoved) {
  Spawner sp;
  const float level = sp.f.Map("BrickMap").GetCellCenterWorld(Int3{0, 5, 0}).y;
  sp.ClimberAt(level);
  sp.Brick(0, 5);
  sp.f.Frames(3);
  EXPECT_FALSE(sp.Listed(0, 5));

  sp.ClimberAt(0);
  sp.f.Frame();
  EXPECT_TRUE(sp.Listed(0, 5));
  sp.ClimberAt(level);
  sp.f.Frames(3);
  EXPECT_TRUE(sp.Listed(0, 5));
  sp.ClimberAt(level + 0.01f);
  sp.f.Frame();
  EXPECT_FALSE(sp.Listed(0, 5));
}

TEST(BrickCreator, PausesAWholeNumberOfSecondsFromOneToFiveAfterEachIcicle) {
  Spawner sp;
  sp.Brick(0, 5);
  sp.UntilIcicle();
  std::set<long> pauses;
  for (int cycle = 0; cycle < 10; ++cycle) {
    sp.f.world().DestroyImmediate(*sp.s.obj);
    sp.f.Frame();  // the spawner sees the icicle gone and starts its pause
    EXPECT_FALSE(sp.s.restartCycle);
    const double start = sp.f.now();
    ASSERT_GT(sp.f.FramesUntil([&] { return bool(sp.s.obj); }), 0);
    // The pause ends in one frame and the next icicle is made in the following one.
    const double pause = sp.f.now() - start - kFrame;
    const long whole = std::lround(pause);
    EXPECT_NEAR(pause, static_cast<double>(whole), 1.5 * kFrame);
    EXPECT_GE(whole, 1);
    EXPECT_LE(whole, 5);
    pauses.insert(whole);
  }
  EXPECT_GT(pauses.size(), 1u) << "the pause is drawn anew each time";
}

}  // namespace
}  // namespace creaturestest
