// The two tile tools of the level author: fp-tileset, which makes the map editor's tile set from
// the tiles sheet, and fp-paint, which paints the rows the level builder leaves alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/tiles/TileLayer.h"
#include "engine/tiles/TileSet.h"
#include "engine/tiles/TiledMap.h"
#include "engine/tiles/TiledTileSet.h"
#include "support/RunProgram.h"

namespace {

namespace fs = std::filesystem;
using engine::tiles::Cell;

// The committed assets are only read here; what the tools write goes into fresh folders.
const fs::path kAssets = FROSTPEAK_ASSET_DIR;

using testsupport::FreshDir;
using testsupport::ReadAll;
using ToolRun = testsupport::ProgramRun;

ToolRun RunTool(const std::string& name, std::vector<std::string> args) {
  return testsupport::RunProgram(testsupport::ProgramPath(name), std::move(args));
}

TEST(TileSetTool, TheCommittedTileSetIsWhatTheToolMakesOfTheTilesSheet) {
  // A copy of the sheet beside a fresh tile set folder, laid out as in the assets.
  const fs::path root = FreshDir("tileset");
  // Only the sprites folder is made here. The tool has to create the tiles folder for its output
  // by itself.
  fs::create_directories(root / "sprites");
  fs::copy_file(kAssets / "sprites/tiles.json", root / "sprites/tiles.json");
  fs::copy_file(kAssets / "sprites/tiles.png", root / "sprites/tiles.png");
  const ToolRun r = RunTool(
      "fp-tileset", {(root / "sprites/tiles.json").string(), (root / "tiles/tiles.tsj").string()});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadAll(root / "tiles/tiles.tsj"), ReadAll(kAssets / "tiles/tiles.tsj"))
      << "the tiles sheet changed: run tools/make-levels";

  // Loads the committed file, which the comparison above ties to the one just made, to check that
  // its tiles can be found by the names that maps and paint lists use.
  const auto set = engine::tiles::TiledTileSet::Load((kAssets / "tiles/tiles.tsj").string());
  for (const char* still :
       {"GrassBrick", "DirtBrick", "IceBrick", "Steel", "SteelTop", "SteelVertical"}) {
    // The lookup gives a pointer that is null for an unknown name, so the check after it is fatal
    // and stops the test before the pointer is used.
    const engine::tiles::Tile* t = set.tiles.FindByName(still);
    ASSERT_NE(t, nullptr) << still;
    EXPECT_EQ(t->sprite, std::string("tiles/") + still);
    EXPECT_FALSE(t->animation);
  }
  // Conveyors of both directions, for each brick family and for steel, animated.
  for (const char* dir : {"Left", "Right"})
    for (const char* family : {"Grass", "Dirt", "Ice", "Steel"}) {
      // The tile goes by its animation's name, without a frame number: ConveyorLeftGrass is the
      // tile and tiles/ConveyorLeftGrass0 its first frame. Two directions and four families make
      // eight such tiles.
      const std::string name = std::string("Conveyor") + dir + family;
      const engine::tiles::Tile* t = set.tiles.FindByName(name);
      ASSERT_NE(t, nullptr) << name;
      ASSERT_TRUE(t->animation) << name;
      EXPECT_EQ(t->animation->frames.size(), 4u) << name;
      EXPECT_EQ(t->animation->frames.front(), "tiles/" + name + "0");
      EXPECT_GT(t->animation->speed, 0.0f);
    }
}

TEST(TileSetTool, RefusesASheetThatIsNotATileGrid) {
  const fs::path root = FreshDir("tileset_bad");
  fs::copy_file(kAssets / "sprites/tiles.png", root / "tiles.png");
  // A and B are 10 apart across, but C lies 13 below A, so the three frames do not share one even
  // grid.
  std::ofstream(root / "tiles.json") << R"({"image": "tiles.png", "frames": {
      "A": {"x": 1, "y": 1, "w": 8, "h": 8}, "B": {"x": 11, "y": 1, "w": 8, "h": 8},
      "C": {"x": 1, "y": 14, "w": 8, "h": 8}}})";
  const ToolRun r =
      RunTool("fp-tileset", {(root / "tiles.json").string(), (root / "out/tiles.tsj").string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("not at a cell of the tile grid"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(root / "out/tiles.tsj"));
}

// Builds a tiny asset tree with a tile set, an empty map and the scene that reads the map, so that
// fp-paint can run with only the map and a paint list. Paint() writes the list and runs the tool;
// the tests then load the map or compare its text.
class PaintTool : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = FreshDir("paint");
    fs::create_directories(root_ / "tiles");
    fs::create_directories(root_ / "maps");
    // The map below names its tile set as ../tiles/tiles.tsj, relative to the maps folder, so the
    // copy has to lie exactly here.
    fs::copy_file(kAssets / "tiles/tiles.tsj", root_ / "tiles/tiles.tsj");
    map_ = root_ / "maps/level.tmj";
    // The map starts without layers, so painting also has to create the layer it paints.
    std::ofstream(map_) << R"({"type": "map", "orientation": "orthogonal", "infinite": true,
      "tilewidth": 8, "tileheight": 8,
      "tilesets": [{"firstgid": 1, "source": "../tiles/tiles.tsj"}], "layers": []})";
    // The level whose grid reads the map: two tile maps, and a camera that shows rows -16 to 9.
    fs::create_directories(root_ / "scenes");
    // The names of the tile maps under the grid are the layers a list may paint, and mapFile is
    // what ties this scene to the map. Changing the camera moves the range of rows that the
    // messages below quote.
    std::ofstream(root_ / "scenes/level.json") << R"({"objects": [
      {"name": "Grid", "components": [{"kind": "Grid", "mapFile": "maps/level.tmj"}],
       "children": [{"name": "BrickMap", "components": [{"kind": "TileMap"}]},
                    {"name": "ConveyorLeftBrick", "components": [{"kind": "TileMap"}]}]},
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, -0.21, -10],
       "components": [{"kind": "Camera"}]}]})";
  }
  ToolRun Paint(const std::string& list) {
    // Each call replaces the previous list. The temporary stream closes at the end of the
    // statement, so the tool reads a complete file. Messages quote this file name with a line
    // number, as in list.paint:2.
    std::ofstream(root_ / "list.paint") << list;
    return RunTool("fp-paint", {map_.string(), (root_ / "list.paint").string()});
  }
  fs::path root_, map_;
};

TEST_F(PaintTool, PaintsAndClearsRowsOfNamedTiles) {
  // A step gives the layer, the row, then the first and last column, and steps run in order, so
  // the clear takes effect on what the first line painted.
  const ToolRun r = Paint(
      "# a floor row with a conveyor in its left half\n"
      "paint BrickMap -9 -12 11 GrassBrick\n"
      "clear BrickMap -9 -12 -5\n"
      "paint ConveyorLeftBrick -9 -12 -5 ConveyorLeftGrass\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto map = engine::tiles::TiledMap::Load(map_.string());
  const auto& bricks = map.Layer("BrickMap");
  const auto& belt = map.Layer("ConveyorLeftBrick");
  // Both end columns are included: -12 to 11 is 24 cells, and clearing -12 to -5 takes 8 of them,
  // which leaves 16. The belt fills the same 8.
  EXPECT_EQ(bricks.Count(), 16u);
  EXPECT_EQ(belt.Count(), 8u);
  // A Cell takes the column first and then the row, the other way round from a paint line. Columns
  // -5 and -4 are the two sides of the cleared edge.
  EXPECT_FALSE(bricks.Has(Cell{-5, -9, 0}));
  EXPECT_TRUE(bricks.Has(Cell{-4, -9, 0}));
  EXPECT_EQ(map.tileSet->Get(*belt.Get(Cell{-12, -9, 0})).name, "ConveyorLeftGrass");
}

TEST_F(PaintTool, RefusesABadListWithoutWriting) {
  const std::string before = ReadAll(map_);
  struct Bad {
    const char* list;
    const char* says;
  };
  for (const Bad& b : {Bad{"paint BrickMap -9 -12 11 NoSuchTile\n", "NoSuchTile"},
                       Bad{"\npaint BrickMap -9 -12 11 GrassBrik\n",
                           "list.paint:2: \"GrassBrik\" is not a tile of the tile set; the nearest "
                           "are \"GrassBrick\""},
                       Bad{"paint ConveyorLeftBrick -9 0 3 ConveyorLeft\n",
                           "nearest are \"ConveyorLeftIce\", \"ConveyorLeftDirt\" or "
                           "\"ConveyorLeftGrass\" (animated tiles go by their animation's name)"},
                       Bad{"paint BrikMap -9 -12 11 GrassBrick\n",
                           "list.paint:1: the game reads no layer \"BrikMap\" (no tile map of the "
                           "grid in"},
                       Bad{"clear BrikMap -9 -12 11\n", "did you mean \"BrickMap\"?"},
                       Bad{"paint BrickMap 100000 0 1 Steel\n",
                           "list.paint:1: row 100000 lies outside the level, whose rows run from "
                           "-16 to 9 (what its camera can show"},
                       Bad{"paint BrickMap -9 -12 11\n", ":1: paint takes"},
                       Bad{"fill BrickMap -9 0 1 Steel\n", "unknown step 'fill'"},
                       Bad{"clear BrickMap x 0 1\n", "whole numbers"},
                       Bad{"clear BrickMap 0 5 1\n", "first column lies right of the last"}}) {
    const ToolRun r = Paint(b.list);
    EXPECT_EQ(r.status, 1) << b.list;
    EXPECT_NE(r.err.find(b.says), std::string::npos) << r.err;
    EXPECT_EQ(ReadAll(map_), before) << b.list;
  }
}

TEST_F(PaintTool, RefusesEveryBadLineAtOnce) {
  // The first line is good and still must not be painted. The third has two faults, a row below
  // -16 and an incomplete tile name, and both must be reported.
  const ToolRun r = Paint(
      "paint BrickMap -9 -12 11 GrassBrick\n"
      "paint Bricks -9 -12 11 GrassBrick\n"
      "paint BrickMap -30 -12 11 Grass\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("list.paint:2: the game reads no layer \"Bricks\""), std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("list.paint:3: row -30 lies outside the level"), std::string::npos);
  EXPECT_NE(r.err.find("list.paint:3: \"Grass\" is not a tile"), std::string::npos);
  EXPECT_NE(r.err.find("nothing was painted"), std::string::npos);
}

TEST_F(PaintTool, NeedsTheSceneThatReadsTheMap) {
  // Without this file no scene that reads the map is left, and the tool has to ask for one instead
  // of painting unchecked.
  fs::remove(root_ / "scenes/level.json");
  const ToolRun r = Paint("paint BrickMap -9 -12 11 GrassBrick\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("name the scene whose grid reads the map: --scene FILE"), std::string::npos)
      << r.err;
  fs::create_directories(root_ / "elsewhere");
  // This scene has a grid, but the grid reads maps/x.tmj and not the map being painted, so naming
  // it with --scene must not be enough.
  std::ofstream(root_ / "elsewhere/other.json")
      << R"({"objects": [{"name": "Grid", "components": [{"kind": "Grid", "mapFile": "maps/x.tmj"}]}]})";
  // Calls the tool directly because Paint() cannot pass --scene. The list is the one that the
  // Paint() call above left on disk.
  const ToolRun other = RunTool("fp-paint", {map_.string(), (root_ / "list.paint").string(),
                                             "--scene", (root_ / "elsewhere/other.json").string()});
  EXPECT_EQ(other.status, 1);
  EXPECT_NE(other.err.find("reads the map"), std::string::npos) << other.err;
}

}  // namespace
