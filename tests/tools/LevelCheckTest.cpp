// frostpeak-level's check: every shipped level passes it, and a small level built by the tool
// passes until one thing is broken, when the check prints that problem's line and exits 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/tiles/TileLayer.h"
#include "engine/tiles/TiledMap.h"
#include "support/FixtureDir.h"
#include "support/RunProgram.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using testsupport::ProgramRun;
using testsupport::ReadAll;

// Runs the level tool as a separate process and judges it by its exit status and printed text. The
// shipped scenes are checked where they lie, one parameterized test each. The other tests work in
// a folder of their own, where SetUp has the tool build a small level from a base scene and an
// empty map. Each broken case then edits the scene or map file on disk, runs the check, looks for
// the expected text and puts both files back, so the cases don't affect one another.
const fs::path kAssets = FROSTPEAK_ASSET_DIR;

// The status is the program's exit code, 128 plus the signal number if a signal ended it, or -1 if
// it could not be started, so comparing with 0 or 1 also catches a crash.
ProgramRun Level(std::vector<std::string> args) {
  return testsupport::RunProgram(testsupport::ProgramPath("frostpeak-level"), std::move(args));
}

// Every level scene the game ships: the scenes named by a number.
std::vector<std::string> ShippedLevels() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(kAssets / "scenes")) {
    const std::string stem = entry.path().stem().string();
    // A stem passes when it holds nothing but digits: "12" is taken, while "LevelEndScene" is left
    // out.
    if (entry.path().extension() == ".json" &&
        stem.find_first_not_of("0123456789") == std::string::npos)
      names.push_back(stem);
  }
  // Directory order is unspecified, so sorting keeps the test order stable. The order is by text,
  // which puts "10" before "2".
  std::sort(names.begin(), names.end());
  return names;
}

class ShippedLevel : public ::testing::TestWithParam<std::string> {};

TEST_P(ShippedLevel, PassesTheCheck) {
  // The parameter is the bare stem, so the path is put together again here.
  const ProgramRun r = Level({(kAssets / "scenes" / (GetParam() + ".json")).string(), "check"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("the level passes the check"), std::string::npos) << r.out;
}

// The parameters come from the folder itself, so a new numbered scene is tested without a change
// here. The prefix makes readable test names: "1" becomes Scene1.
INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevel, ::testing::ValuesIn(ShippedLevels()),
                         [](const auto& info) { return "Scene" + info.param; });

// A level of two floors with a monster, a route bird, the icicle spawner and a bonus stage, made
// by the level tool from tests/fixtures/levelcheck/Small-base.json over the game's own assets.
class LevelCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder's name is the same for every test in this process, so FreshDir wipes what the
    // previous test left. Removing the tree deletes the links in it, not the assets they point to.
    root_ = fs::path(testsupport::FreshDir("levelcheck"));
    for (const char* dir : {"sprites", "tiles", "sounds"})
      fs::create_directory_symlink(kAssets / dir, root_ / dir);
    fs::create_symlink(kAssets / "settings.json", root_ / "settings.json");
    // These three are real folders, unlike the linked ones above, because files are written into
    // them: the scene, the map and a bad template.
    fs::create_directories(root_ / "scenes");
    fs::create_directories(root_ / "maps");
    fs::create_directories(root_ / "templates");
    fs::create_symlink(kAssets / "scenes/LevelEndScene.json", root_ / "scenes/LevelEndScene.json");
    // Linking the templates one by one, and not their folder, lets a test add a template without
    // writing into the game's assets.
    for (const auto& t : fs::directory_iterator(kAssets / "templates"))
      fs::create_symlink(t.path(), root_ / "templates" / t.path().filename());
    scene_ = (root_ / "scenes/Small.json").string();
    map_ = (root_ / "maps/Small.tmj").string();
    // A copy and not a link, since the tool and the edits rewrite this file.
    fs::copy_file(testsupport::FixtureDir("levelcheck") + "/Small-base.json", scene_);
    // The map starts with no layers. The temporary stream closes at the end of this statement, so
    // the file is complete before the tool reads it.
    std::ofstream(map_) << R"({"type": "map", "orientation": "orthogonal", "infinite": true,
      "tilewidth": 8, "tileheight": 8,
      "tilesets": [{"firstgid": 1, "source": "../tiles/tiles.tsj"}], "layers": []})";
    // The floors are generated first and the tiles painted after, in one run. A failure here is
    // fatal, so GoogleTest skips the test body instead of checking a half-built level.
    const ProgramRun built = Level({scene_, "generate-caves", "paint-tiles"});
    ASSERT_EQ(built.status, 0) << built.err;
  }

  ProgramRun Check() { return Level({scene_, "check"}); }

  // The file is opened for writing after the edit has returned, so an edit that throws leaves it
  // untouched. Ordered JSON keeps the keys in their places.
  void EditScene(const std::function<void(Json&)>& edit) {
    Json scene = Json::parse(ReadAll(scene_));
    edit(scene);
    std::ofstream(scene_, std::ios::trunc) << scene.dump(1);
  }
  // Cells are given in the game's rows, which count upwards, while Tiled's count downwards: Tiled
  // row = -1 - row, so row -3 is Tiled row 2.
  void EditMap(const std::function<void(engine::tiles::TiledMap&)>& edit) {
    engine::tiles::TiledMap map = engine::tiles::TiledMap::Load(map_);
    edit(map);
    map.Save(map_);
  }

  // The scene's root object of that name.
  static Json& Root(Json& scene, const std::string& name) {
    // Gives a reference into the parsed scene, so changes through it reach the saved file. The
    // first match wins, and a missing name throws, so an edit can't quietly do nothing when the
    // fixture changes.
    for (Json& o : scene["objects"])
      if (o.value("name", std::string()) == name) return o;
    throw std::runtime_error("no root object " + name);
  }
  static Json& Child(Json& o, const std::string& name) {
    // Looks at direct children and no deeper; nested objects are reached by chaining calls.
    for (Json& c : o["children"])
      if (c.value("name", std::string()) == name) return c;
    throw std::runtime_error("no child " + name);
  }
  static Json& Component(Json& o, const std::string& kind) {
    for (Json& c : o["components"])
      if (c["kind"] == kind) return c;
    throw std::runtime_error("no component " + kind);
  }

  fs::path root_;
  std::string scene_, map_;
};

TEST_F(LevelCheck, TheBuiltLevelPasses) {
  // The unedited level has to pass, or the failures in the next test would say nothing about its
  // edits.
  const ProgramRun r = Check();
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, scene_ + ": the level passes the check\n");
}

// One broken thing each, and the line it gives: the file, the place, what is wrong, the fix.
TEST_F(LevelCheck, EachProblemHasItsLine) {
  // A null function leaves that file alone. The lines are matched as parts of the output, so other
  // problems that the same edit causes may be printed too.
  struct Case {
    const char* name;
    std::function<void(Json&)> scene;
    std::function<void(engine::tiles::TiledMap&)> map;
    std::vector<std::string> lines;  // parts of lines the check must print
  };
  // The path is cut short so that it matches inside the full path the check prints, wherever the
  // temp folder lies.
  const std::string scene = "scenes/Small.json: ";
  const std::string map = "maps/Small.tmj: ";
  // The numbers in the expected lines follow from the grid. Floor n lies on row 6n - 15, so floor
  // 2 is on row -3 and floor 200 on row 1185. The top of row r is at y (r + 1) x 0.08, so row -3
  // tops out at -0.16. The top row above n floors is 6n - 9.
  const std::vector<Case> cases = {
      {"floors generated twice",
       [](Json& s) {
         Json& children = Root(s, "Caves")["children"];
         children.insert(children.begin(), children[0]);
       },
       nullptr,
       {scene + "object \"Caves/1\": there are 2 floors named 1: the floors were generated more "
                "than once and overlap; rebuild the level from its sources"}},
      {"no floors",
       [](Json& s) {
         Json& g = Component(Root(s, "Caves"), "CaveGenerator");
         // With no floors the top row is -9, its top at -0.64, well below the entrance at 0.33.
         // Two floors put it on row 3 with its top at 0.32, just under the entrance, hence the
         // advice to set 2.
         g["floorCount"] = 0;
         g["caveTypes"] = Json::array();
       },
       nullptr,
       {scene + "object \"Caves\": floorCount is 0: with no floor the climber falls at once",
        "with floorCount 0 the bonus stage's entrance (y 0.33 to 0.71) lies out of reach above the "
        "top row, row -9 (Tiled row 8), whose top is at y -0.64: the climber never enters it; "
        "set floorCount to 2"}},
      {"too many floors",
       [](Json& s) {
         Json& g = Component(Root(s, "Caves"), "CaveGenerator");
         // The count rises but no children are added, so floors 3 to 200 are reported missing. The
         // top row becomes 6 x 200 - 9 = 1191, with its top at 1192 x 0.08 = 95.36.
         g["floorCount"] = 200;
         g["caveTypes"] = Json(std::vector<int>(200, 0));
       },
       nullptr,
       {scene + "floors 3 to 200 on rows 3 to 1185 (every sixth): missing: no child of \"Caves\" "
                "bears its number; rebuild",
        "object \"BonusStage/BonusEntrance\": with floorCount 200 the bonus stage's entrance (y "
        "0.33 to 0.71) lies below the top row, row 1191 (Tiled row -1192), whose top is at y "
        "95.36: the floors run up through the bonus stage; set floorCount to 2",
        "floors 10 to 200 on rows 45 to 1185 (every sixth): the floor's row lies above y 3.66"}},
      {"a floor out of place",
       [](Json& s) {
         // Index 1 is floor 2, since the floors come first among the children.
         Root(s, "Caves")["children"][1]["position"] = {0.5, 0.2, 0};
       },
       nullptr,
       {scene + "object \"Caves/2\": floor 2 stands at (0.5, 0.2), not at (0, 0.04) above row -3"}},
      {"the walls not last",
       [](Json& s) {
         // The added child takes the last place, so the last two are now one wall and the lamp.
         Root(s, "Caves")["children"].push_back({{"name", "Lamp"}});
       },
       nullptr,
       {scene + "object \"Caves\": the builder's last two children are not the bonus walls"}},
      {"a monster in mid-air",
       [](Json& s) {
         // The monster's feet are 0.0815 below its position: 0.2 - 0.0815 = 0.1185, which is 0.28
         // above the row's top at -0.16.
         Root(s, "Monster")["position"] = {0.6, 0.2};
       },
       nullptr,
       {scene + "object \"Monster\": the monster does not rest on the ground: its feet are 0.28 "
                "above floor 2's row -3 (Tiled row 2) (top at y -0.16); place it at y -0.0785 "
                "(the row's top + 0.0815)"}},
      {"a monster over a hole",
       nullptr,
       [](engine::tiles::TiledMap& m) {
         // Floor 1's row has to be opened as well: row -9 is only six rows below row -3, near
         // enough to count as ground within the 8 rows.
         for (int x = 6; x <= 9; ++x) m.Layer("BrickMap").Clear({x, -3, 0});
         for (int x = 6; x <= 9; ++x) m.Layer("BrickMap").Clear({x, -9, 0});
       },
       {scene + "object \"Monster\": the monster at y -0.0785 has no ground within 8 rows below "
                "it: it falls at the start"}},
      {"a monster outside the play field",
       [](Json& s) {
         // The height is the proper resting height, so x alone is wrong.
         Root(s, "Monster")["position"] = {1.9, -0.0785};
       },
       nullptr,
       {scene + "object \"Monster\": the monster stands at x 1.9, outside the play field"}},
      {"a route short of a control point",
       [](Json& s) {
         Json& hop = Child(Root(s, "RouteBirdLow"), "Hop");
         // The fourth point goes from the children and from the component's list alike, leaving a
         // consistent route of three.
         hop["children"].erase(3);
         hop["components"][0]["controlPoints"].erase(3);
       },
       nullptr,
       {scene + "object \"RouteBirdLow/Hop\": the route has 3 control points; the bird flies only "
                "routes with four"}},
      {"routes that do not join",
       [](Json& s) {
         // P3 is the end of the hop, and the bird goes from the last route back to the first, so
         // moving it opens a gap at that join.
         Child(Child(Root(s, "RouteBirdLow"), "Hop"), "P3")["position"] = {1, -0.5};
       },
       nullptr,
       {scene + "object \"RouteBirdLow/Bird\": routes[1] ends at (1, -0.5) but routes[0] starts "
                "at (1.25, -0.54): the bird jumps between them"}},
      {"a bird that never flies",
       [](Json& s) { Component(Child(Root(s, "RouteBirdLow"), "Bird"), "Bird")["speed"] = 0; },
       nullptr,
       {scene + "object \"RouteBirdLow/Bird\": the bird's speed is 0: it never leaves p0"}},
      {"no icicle spawner",
       [](Json& s) { Child(Root(s, "Grid"), "BrickMap")["components"].erase(1); },
       nullptr,
       {scene + "holds no BrickCreator (the icicle spawner); a level scene needs exactly one"}},
      {"the summit out of the camera's view",
       [](Json& s) { Component(Root(s, "Main Camera"), "CameraMovement")["maxY"] = 3; },
       nullptr,
       {scene + "object \"Main Camera\": CameraMovement.maxY is 3: the view at its highest (y 2 to "
                "4) does not show the summit at y 1.3; set maxY between 0.4 and 2.2"}},
      {"a bonus item the tally has no picture for",
       [](Json& s) {
         Json& item = Child(Child(Root(s, "BonusStage"), "BonusItem"), "Melon");
         // The new sprite is a real frame of the world sheet, so the reference still resolves and
         // what fails is the tally's lookup.
         item["name"] = "IceBlock";
         Component(item, "SpriteRenderer")["sprite"] = "world/IceBlock";
       },
       nullptr,
       {scene + "object \"BonusStage/BonusItem/IceBlock\": the tally shows no picture for the "
                "bonus item \"IceBlock\"; add its sprite to pickUpSprites"}},
      {"a misspelt layer",
       nullptr,
       [](engine::tiles::TiledMap& m) {
         // The stray layer holds one cell under a name one letter short, close enough for the
         // check to suggest the right one.
         engine::tiles::TileLayer stray;
         stray.Set({0, 3, 0}, 0);
         m.SetLayer("BrikMap", stray);
       },
       {map + "layer \"BrikMap\": no tile map of \"Grid\" is named so, so the game never reads it; "
              "did you mean \"BrickMap\"?"}},
      {"a row far above the level",
       nullptr,
       [](engine::tiles::TiledMap& m) {
         // The suggested command uses the game's row, 100000, and gives column 4 as both the first
         // and the last column.
         m.Layer("SteelMap").Set({4, 100000, 0}, 3);
       },
       {map + "layer \"SteelMap\" row 100000 (Tiled row -100001): the row lies outside the level, "
              "whose rows run from -16 to 26 (what its camera can show); clear it: fp-paint line "
              "\"clear SteelMap 100000 4 4\""}},
      {"a frame of an animated tile painted",
       nullptr,
       [](engine::tiles::TiledMap& m) {
         m.Layer("ConveyorLeftBrick").Set({0, 3, 0}, 9);
       },
       {map + "layer \"ConveyorLeftBrick\" row 3 (Tiled row -4): 1 cells hold tile 9, which the "
              "tile set does not name"}},
      {"a template whose copies fail",
       [](Json& s) { Root(s, "Monster")["fields"]["MonsterController"]["icePart"] = "BadBlock"; },
       nullptr,
       {"templates/BadBlock.json: object \"BadBlock\": field IcePart.checkTile: expected",
        "; mend the template"}},
      {"a reference that does not resolve",
       [](Json& s) {
         // No route has this name; the real one is "Hop". An unresolved reference ends the check
         // early, so this fault needs a case to itself.
         Component(Child(Root(s, "RouteBirdLow"), "Bird"), "Bird")["routes"][1] =
             "RouteBirdLow/Hip";
       },
       nullptr,
       {"object \"RouteBirdLow/Bird\": field Bird.routes[1]", "nothing else was checked"}},
  };
  // The number in checkTile makes this template fail to load. It lies in the folder during every
  // case, but the edit that sets icePart is what makes a monster use it.
  std::ofstream(root_ / "templates/BadBlock.json")
      << R"({"name": "BadBlock", "components": [{"kind": "IcePart", "checkTile": 3}]})";
  // Taken before the first edit, so every case starts from the level as the tool built it.
  const std::string built = ReadAll(scene_), builtMap = ReadAll(map_);
  for (const Case& c : cases) {
    // Adds the case's name to any failure below, as all the cases share these lines.
    SCOPED_TRACE(c.name);
    // An empty std::function tests false; calling it would throw.
    if (c.scene) EditScene(c.scene);
    if (c.map) EditMap(c.map);
    const ProgramRun r = Check();
    // These are EXPECTs, so a failed case still reaches the restoring lines and the remaining
    // cases run.
    EXPECT_EQ(r.status, 1);
    for (const std::string& line : c.lines) EXPECT_NE(r.out.find(line), std::string::npos) << r.out;
    // Both files are put back whichever one was edited; otherwise one case's fault would show up
    // in the next.
    std::ofstream(scene_, std::ios::trunc) << built;
    std::ofstream(map_, std::ios::trunc) << builtMap;
  }
}

}  // namespace
