// The level builder on a small scene: where floors and walls go, what they are called, which rows
// get which tiles, and what RemoveTiles, RemoveCaves and SetCaves undo.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/tiles/TileMap.h"
#include "engine/tiles/TileSet.h"
#include "mountain/CaveGenerator.h"
#include "presentation/HeadlessLevel.h"

namespace leveltest {
namespace {

using engine::Int3;
using game::CaveGenerator;

// Opens the Builder scene for each test, changes the generator's public fields where a case needs
// it, and calls its methods directly. The tests run no frames themselves, so what they check is
// the immediate result of those calls. They read it back from two places: the children of Caves
// and the cells of the tile maps. Runs pins down where the tiles of one row lie, and TileCount
// then shows that no other row received any. The parameterised tests at the end reuse the fixture,
// spoil one setting each and expect nothing to be built.
class CaveGeneratorTest : public HeadlessLevel {
 protected:
  CaveGeneratorTest() : HeadlessLevel("mountain") {}
  void SetUp() override {
    HeadlessLevel::SetUp();
    Open("Builder");
  }
  CaveGenerator& builder() { return Get<CaveGenerator>("Caves"); }
  engine::tiles::TileMap& map(const std::string& name) {
    return Get<engine::tiles::TileMap>("Grid/" + name);
  }
  // The name of the tile in a cell, or "" for an empty one.
  std::string TileAt(const std::string& mapName, int x, int y) {
    const engine::tiles::Tile* t = map(mapName).GetTile(Int3{x, y, 0});
    return t ? t->name : "";
  }
  // Every painted cell of a row, as "<tile>@<x>" runs: the tile and the first column of each run.
  std::vector<std::string> Runs(const std::string& mapName, int y) {
    // An entry is added only where the tile changes. A row with GrassBrick in columns -12 to 11
    // gives GrassBrick@-12 and -@12. Where one tile directly follows another, only the new tile's
    // start is listed, with no -@ between them.
    std::vector<std::string> runs;
    std::string last;
    // A run still open at column 40 gets no closing entry, and tiles outside -40 to 40 go unseen.
    // The painted rows span -29 to 29, well inside.
    for (int x = -40; x <= 40; ++x) {
      const std::string t = TileAt(mapName, x, y);
      if (t != last && !t.empty()) runs.push_back(t + "@" + std::to_string(x));
      if (t != last && t.empty()) runs.push_back("-@" + std::to_string(x));
      last = t;
    }
    return runs;
  }
  size_t TileCount(const std::string& mapName) {
    size_t n = 0;
    // The bounds may enclose empty cells, such as the gap between the two steel sides, so each
    // cell is asked for its tile instead of multiplying the sizes.
    const engine::tiles::CellBounds b = map(mapName).cellBounds();
    for (int y = b.min.y; y < b.min.y + b.size.y; ++y)
      for (int x = b.min.x; x < b.min.x + b.size.x; ++x) n += map(mapName).HasTile(Int3{x, y, 0});
    return n;
  }
};

TEST_F(CaveGeneratorTest, FiveFloorsStandSixRowsApartWithTheWallsAboveTheLast) {
  CaveGenerator& g = builder();
  g.GenerateCaves();
  const engine::Object& caves = Find("Caves");
  // Five floors come first and the two walls last, which the child indexes below rely on.
  ASSERT_EQ(caves.ChildCount(), 7u);
  ASSERT_EQ(g.caveList.size(), 7u);
  const float heights[] = {-0.44f, 0.04f, 0.52f, 1.00f, 1.48f};
  const char* templates[] = {"Floor", "FloorB", "Floor", "Floor", "FloorB"};
  for (int i = 0; i < 5; ++i) {
    const engine::Object* floor = caves.Child(static_cast<size_t>(i));
    SCOPED_TRACE(i);
    EXPECT_EQ(floor->name(), std::to_string(i + 1));
    EXPECT_EQ(floor->sourceTemplate(), templates[i]);
    // The exact comparison needs the same float arithmetic as the generator; the literal heights
    // are checked with a tolerance. Floor index 2 gives 0.48 * 2 - 0.44 = 0.52.
    EXPECT_EQ(floor->Position().y, 0.48f * static_cast<float>(i) - 0.44f);
    EXPECT_NEAR(floor->Position().y, heights[i], 1e-6);
    EXPECT_EQ(floor->Position().x, 0);
    EXPECT_EQ(floor->Rotation(), 0);
    EXPECT_EQ(g.caveList[static_cast<size_t>(i)].get(), floor);
  }
  const engine::Object* left = caves.Child(5);
  const engine::Object* right = caves.Child(6);
  EXPECT_EQ(left->sourceTemplate(), "WallL");
  EXPECT_EQ(left->name(), "BonusWallL");  // walls keep the template's name
  EXPECT_EQ(right->name(), "BonusWallR");
  EXPECT_EQ(left->Position().x, -0.92f);
  EXPECT_EQ(right->Position().x, 0.92f);
  EXPECT_NEAR(left->Position().y, 3.36f, 1e-6);
  // The wall height follows the floor count: 0.48 * (5 + 3) - 0.48 = 3.36 here, and 0.48 * (0 + 3)
  // - 0.48 = 0.96 in the test without floors.
  EXPECT_EQ(left->Position().y, 0.48f * 8.0f - 0.48f);
  EXPECT_EQ(right->Position().y, left->Position().y);
}

TEST_F(CaveGeneratorTest, FiveFloorsArePaintedByCaveTypeAndTheTopRowGetsSteelSidesOnly) {
  builder().PaintTiles();
  const int types[] = {0, 1, 0, 0, 1};
  const char* steel[] = {"SteelGrey", "SteelBlue"};
  const char* brick[] = {"GrassBrick", "DirtBrick"};
  for (int i = 0; i < 5; ++i) {
    // Gives rows -9, -3, 3, 9 and 15. The next step, 6 * 5 - 9 = 21, is the top row checked after
    // the loop.
    const int y = 6 * i - 9;
    SCOPED_TRACE(y);
    const std::string s = steel[types[i]];
    EXPECT_EQ(Runs("SteelMap", y),
              (std::vector<std::string>{s + "@-29", "-@-12", s + "@12", "-@30"}));
    EXPECT_EQ(Runs("BrickMap", y),
              (std::vector<std::string>{std::string(brick[types[i]]) + "@-12", "-@12"}));
  }
  EXPECT_EQ(Runs("SteelMap", 21),
            (std::vector<std::string>{"SteelTop@-29", "-@-12", "SteelTop@12", "-@30"}));
  EXPECT_TRUE(Runs("BrickMap", 21).empty());
  // A row has steel in columns -29 to -13 (17) and 12 to 29 (18), so 35 cells; the bricks between
  // fill -12 to 11, so 24.
  EXPECT_EQ(TileCount("SteelMap"), 6u * 35u);
  EXPECT_EQ(TileCount("BrickMap"), 5u * 24u);
  // The builder paints nothing on the further maps.
  EXPECT_EQ(TileCount("ConveyorLeftBrick"), 3u);
}

TEST_F(CaveGeneratorTest, NoFloorsGiveOnlyTheWallsAndTheSteelSidesOfTheFirstRow) {
  CaveGenerator& g = builder();
  // caveTypes keeps its five entries: more types than floors are accepted, while fewer are
  // reported as a bad configuration.
  g.floorCount = 0;
  g.GenerateCaves();
  g.PaintTiles();
  const engine::Object& caves = Find("Caves");
  ASSERT_EQ(caves.ChildCount(), 2u);
  EXPECT_EQ(caves.Child(0)->sourceTemplate(), "WallL");
  EXPECT_NEAR(caves.Child(0)->Position().y, 0.96f, 1e-6);
  EXPECT_NEAR(caves.Child(1)->Position().y, 0.96f, 1e-6);
  // With no floors, the row above the last floor is 6 * 0 - 9 = -9, so the first row takes the
  // SteelTop sides.
  EXPECT_EQ(Runs("SteelMap", -9),
            (std::vector<std::string>{"SteelTop@-29", "-@-12", "SteelTop@12", "-@30"}));
  EXPECT_EQ(TileCount("SteelMap"), 35u);
  EXPECT_EQ(TileCount("BrickMap"), 0u);
}

TEST_F(CaveGeneratorTest, OneRemoveCavesTakesAwayTwoOverlappingSets) {
  CaveGenerator& g = builder();
  g.GenerateCaves();
  g.GenerateCaves();
  engine::Object& caves = Find("Caves");
  EXPECT_EQ(caves.ChildCount(), 14u);
  EXPECT_EQ(g.caveList.size(), 14u);
  // The second set starts at index 7, after five floors and two walls. Its numbering and heights
  // begin again, so it lies exactly over the first.
  EXPECT_EQ(caves.Child(7)->name(), "1");
  EXPECT_EQ(caves.Child(7)->Position().y, caves.Child(0)->Position().y);
  // The handles are copied first because RemoveCaves empties caveList, and the check below still
  // needs them.
  std::vector<engine::ObjectHandle> made = g.caveList;
  g.RemoveCaves();
  EXPECT_TRUE(g.caveList.empty());
  EXPECT_EQ(caves.ChildCount(), 0u);
  for (auto& h : made) EXPECT_FALSE(h);  // gone at once, not at the end of the frame
}

TEST_F(CaveGeneratorTest, SetCavesSizesTheTypesToTheFloorsAllZero) {
  CaveGenerator& g = builder();
  g.floorCount = 7;
  g.SetCaves();
  EXPECT_EQ(g.caveTypes, std::vector<int32_t>(7, 0));
  g.floorCount = 2;
  // Starting from ones shows that old values are overwritten, not just cut or padded to the new
  // length.
  g.caveTypes = {1, 1};
  g.SetCaves();
  EXPECT_EQ(g.caveTypes, (std::vector<int32_t>{0, 0}));
}

TEST_F(CaveGeneratorTest, RemoveTilesClearsTheListedMapsAndIsHarmlessOnEmptyOnes) {
  CaveGenerator& g = builder();
  g.PaintTiles();
  g.RemoveTiles();
  EXPECT_EQ(TileCount("SteelMap"), 0u);
  EXPECT_EQ(TileCount("BrickMap"), 0u);
  // The three tiles here were not painted by PaintTiles, so RemoveTiles clears a listed map
  // completely, whoever filled it.
  EXPECT_EQ(TileCount("ConveyorLeftBrick"), 0u);
  EXPECT_EQ(TileCount("SteelVertical"), 2u);  // not one of the builder's maps

  g.RemoveTiles();
  EXPECT_EQ(TileCount("SteelMap"), 0u);
  EXPECT_EQ(TileCount("SteelVertical"), 2u);
  EXPECT_EQ(map("SteelMap").cellBounds().size.x, 0);
}

struct BadConfig {
  const char* what;
  // A plain function pointer, so the lambdas in the table can't capture anything.
  void (*spoil)(CaveGenerator&);
  const char* mentions;
};

class CaveGeneratorConfigTest : public CaveGeneratorTest,
                                public ::testing::WithParamInterface<BadConfig> {};

TEST_P(CaveGeneratorConfigTest, IsReportedAndNothingIsMadeOrPainted) {
  CaveGenerator& g = builder();
  // The scene must be valid beforehand, or the reported problem might not come from the spoiled
  // setting.
  ASSERT_EQ(g.Validate(), "");
  GetParam().spoil(g);
  const std::string problem = g.Validate();
  EXPECT_NE(problem.find(GetParam().mentions), std::string::npos) << problem;
  // Both calls are made despite the reported problem: each has to refuse by itself, without the
  // caller checking Validate first.
  g.GenerateCaves();
  g.PaintTiles();
  EXPECT_EQ(Find("Caves").ChildCount(), 0u);
  EXPECT_EQ(TileCount("SteelMap"), 0u);
  EXPECT_EQ(TileCount("BrickMap"), 0u);
}

// Each case breaks one rule. For example, six floors against five types is one type short, and
// dropping a brick tile leaves one entry while type 1 needs two. The what strings become test name
// suffixes, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Builder, CaveGeneratorConfigTest,
    ::testing::Values(
        BadConfig{"ShortCaveTypes", [](CaveGenerator& g) { g.floorCount = 6; }, "caveTypes has 5"},
        BadConfig{"TypeBeyondCaves", [](CaveGenerator& g) { g.caveTypes[3] = 2; },
                  "caveTypes[3] is 2"},
        BadConfig{"TypeBeyondBricks", [](CaveGenerator& g) { g.brickTiles.pop_back(); },
                  "brickTiles has only 1"},
        BadConfig{"NegativeType", [](CaveGenerator& g) { g.caveTypes[0] = -1; },
                  "caveTypes[0] is -1"},
        BadConfig{"TwoSteelTiles", [](CaveGenerator& g) { g.steelTiles.pop_back(); },
                  "steelTiles has 2"},
        BadConfig{"NegativeFloors", [](CaveGenerator& g) { g.floorCount = -1; }, "negative"}),
    [](const ::testing::TestParamInfo<BadConfig>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace leveltest
