// The level tool on a copy of a small level: what it writes into the scene and the map file, what
// it keeps, and that it refuses an inconsistent builder without touching either file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/tiles/TileLayer.h"
#include "engine/tiles/TiledMap.h"
#include "mountain/CaveGenerator.h"
#include "presentation/HeadlessLevel.h"
#include "support/RunProgram.h"

namespace leveltest {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

using ToolRun = testsupport::ProgramRun;
using testsupport::ReadAll;

// Gives each test its own copy of the small fixture level, so the tool can rewrite the scene and
// the map while the fixture stays as it is. A test runs the program through Tool(), then reads the
// files back from disk with Scene() and Cells(), or compares their whole text with sceneBefore_
// and mapBefore_ to show that nothing was written.
class LevelToolTest : public HeadlessLevel {
 protected:
  LevelToolTest() : HeadlessLevel("tools") {}
  void SetUp() override {
    HeadlessLevel::SetUp();
    assets_ = DataDir() + "/assets";
    fs::copy(FixtureDir("tools") + "/level", assets_, fs::copy_options::recursive);
    scene_ = assets_ + "/scenes/3.json";
    map_ = assets_ + "/maps/3.tmj";
    // Taken after the copy and before any run of the tool. A test that edits the scene itself, as
    // the caveList test does, has to read its own text to compare with instead.
    sceneBefore_ = ReadAll(scene_);
    mapBefore_ = ReadAll(map_);
  }

  // Puts the scene file in front of the arguments, so tests pass only options and operations. The
  // map is not named on the command line, though paint-tiles and remove-tiles change it.
  ToolRun Tool(std::vector<std::string> args) {
    args.insert(args.begin(), scene_);
    return testsupport::RunProgram(testsupport::ProgramPath("frostpeak-level"), std::move(args));
  }

  // Parses the file anew at each call and returns it by value. The static helpers below hand out
  // references into the Json they are given, so a test keeps the result in a local variable first;
  // a temporary would not bind to their non-const parameter.
  Json Scene() { return Json::parse(ReadAll(scene_)); }
  // Found by place, not by name: the builder is the second object of the fixture's scene and its
  // fields are the first component. Reordering either in the fixture breaks the tests that use
  // these helpers.
  static Json& Builder(Json& scene) { return scene["objects"][1]; }
  static Json& BuilderFields(Json& scene) { return Builder(scene)["components"][0]; }
  static std::vector<std::string> ChildNames(Json& scene) {
    std::vector<std::string> names;
    for (auto& c : Builder(scene)["children"]) names.push_back(c["name"].get<std::string>());
    return names;
  }
  // Loads the map from disk each time, so it counts what is in the file now. The loaded map is a
  // temporary that lives to the end of the statement, long enough for Count(); a reference to its
  // layer must not be kept.
  size_t Cells(const std::string& layer) {
    return engine::tiles::TiledMap::Load(map_).Layer(layer).Count();
  }

  std::string assets_, scene_, map_, sceneBefore_, mapBefore_;
};

TEST_F(LevelToolTest, BuildsAndPaintsALevelAndKeepsEverythingElse) {
  const ToolRun r =
      Tool({"--floor-count", "3", "--cave-types", "0,1,0", "generate-caves", "paint-tiles"});
  ASSERT_EQ(r.status, 0) << r.err;

  Json before = Json::parse(sceneBefore_);
  Json after = Scene();
  EXPECT_EQ(after["comment"], before["comment"]);
  EXPECT_EQ(after["objects"][0], before["objects"][0]);
  EXPECT_EQ(after["objects"][2], before["objects"][2]);
  EXPECT_EQ(Builder(after)["position"], Builder(before)["position"]);

  Json& fields = BuilderFields(after);
  EXPECT_EQ(fields["floorCount"], 3);
  EXPECT_EQ(fields["caveTypes"], Json::array({0, 1, 0}));
  for (const char* kept :
       {"kind", "caves", "steelTiles", "brickTiles", "brickMap", "otherMaps", "bonusWallL"})
    EXPECT_EQ(fields[kept], BuilderFields(before)[kept]) << kept;

  Json& children = Builder(after)["children"];
  // Two children were there before, then come three floors and two walls: 2 + 3 + 2 = 7. New ones
  // go at the end, so floor i is at index 2 + i and the walls are at 5 and 6. The check is fatal
  // because the lines below index up to 6.
  ASSERT_EQ(children.size(), 7u);
  EXPECT_EQ(children[0], Builder(before)["children"][0]);
  EXPECT_EQ(children[1], Builder(before)["children"][1]);
  // Type 0 makes a Floor and type 1 a FloorB, so the types 0,1,0 give this order.
  const char* templates[] = {"Floor", "FloorB", "Floor"};
  for (int i = 0; i < 3; ++i) {
    const Json& floor = children[static_cast<size_t>(2 + i)];
    SCOPED_TRACE(i);
    EXPECT_EQ(floor["template"], templates[i]);
    EXPECT_EQ(floor["name"], std::to_string(i + 1));
    ASSERT_EQ(floor["position"].size(), 3u);
    EXPECT_EQ(floor["position"][0].get<float>(), 0);
    EXPECT_EQ(floor["position"][1].get<float>(), game::CaveGenerator::FloorHeight(i));
  }
  EXPECT_EQ(children[5]["template"], "WallL");
  EXPECT_EQ(children[5]["name"], "BonusWallL");
  const float wall = game::CaveGenerator::WallHeight(3);
  EXPECT_NEAR(wall, 2.4f, 1e-6);
  // Compared as a double, so the file has to hold -0.92 itself. The nearest float widened to
  // double, about -0.9200000167, would not match.
  EXPECT_EQ(children[5]["position"][0], -0.92);
  EXPECT_EQ(children[5]["position"][1].get<float>(), wall);
  EXPECT_EQ(children[6]["template"], "WallR");
  EXPECT_EQ(children[6]["position"][0], 0.92);
  EXPECT_EQ(children[6]["position"][1].get<float>(), wall);

  // The map: the builder's rows on top of what was there; other layers and fields kept.
  EXPECT_EQ(Cells("SteelMap"), 4u * 35u);  // its one old tile lay on row -9
  // Three rows of 24 make 72, and one brick from before lies outside them, which gives 73.
  EXPECT_EQ(Cells("BrickMap"), 3u * 24u + 1u);
  const engine::tiles::TiledMap written = engine::tiles::TiledMap::Load(map_);
  const engine::tiles::TiledMap original =
      engine::tiles::TiledMap::Load(FixtureDir("tools") + "/level/maps/3.tmj");
  EXPECT_TRUE(written.Layer("SteelVertical") == original.Layer("SteelVertical"));
  const Json mapJson = Json::parse(ReadAll(map_));
  EXPECT_EQ(mapJson["properties"], Json::parse(mapBefore_)["properties"]);
  std::vector<std::string> layers;
  for (auto& l : mapJson["layers"]) layers.push_back(l["name"].get<std::string>());
  // Compared in file order, so a layer that was dropped, added or moved shows up, including Notes
  // and SteelVertical, which the builder does not paint.
  EXPECT_EQ(layers, (std::vector<std::string>{"BrickMap", "SteelMap", "Notes", "SteelVertical"}));
}

TEST_F(LevelToolTest, TheWrittenSceneLoadsWithItsNamedFloors) {
  ASSERT_EQ(Tool({"--floor-count", "2", "--cave-types", "1,0", "generate-caves"}).status, 0);
  // From here the level is opened from the rewritten copy, so a scene that is valid JSON but does
  // not load as a level fails the test too.
  UseFolder(assets_);
  Open("3");
  EXPECT_EQ(Find("Caves/1").sourceTemplate(), "FloorB");
  // Names count from 1 and heights from 0, so the floor named 2 stands at FloorHeight(1).
  EXPECT_EQ(Find("Caves/2").Position().y, game::CaveGenerator::FloorHeight(1));
  EXPECT_EQ(Get<game::CaveGenerator>("Caves").floorCount, 2);
  // Made in an earlier run, so not this builder's to remove.
  EXPECT_TRUE(Get<game::CaveGenerator>("Caves").caveList.empty());
}

TEST_F(LevelToolTest, ABuiltLevelIsNotBuiltOverAgain) {
  // No --cave-types is needed, as the fixture already has two entries for two floors. The 4 in the
  // message below is two floors plus two walls.
  ASSERT_EQ(Tool({"--floor-count", "2", "generate-caves", "paint-tiles"}).status, 0);
  const std::string scene = ReadAll(scene_), map = ReadAll(map_);
  const ToolRun again = Tool({"generate-caves", "paint-tiles"});
  EXPECT_EQ(again.status, 1);
  EXPECT_NE(again.err.find("\"Caves\" already holds 4 floors and walls made by an earlier run"),
            std::string::npos)
      << again.err;
  EXPECT_NE(again.err.find("To rebuild the level, make it again from its sources"),
            std::string::npos);
  EXPECT_EQ(ReadAll(scene_), scene);
  EXPECT_EQ(ReadAll(map_), map);
  // Painting alone still works on a built level.
  EXPECT_EQ(Tool({"--cave-types", "1,1", "paint-tiles"}).status, 0);
  // Removing does nothing to floors an earlier run stored, and says so.
  const ToolRun remove = Tool({"remove-caves"});
  // Finding nothing to remove is not a failure: the status is 0 and the explanation goes to the
  // error stream.
  EXPECT_EQ(remove.status, 0);
  EXPECT_NE(remove.err.find("remove-caves removes only what generate-caves made in this run; the 4 "
                            "floors and walls stored under \"Caves\" stay"),
            std::string::npos)
      << remove.err;
}

TEST_F(LevelToolTest, WhatGenerateCavesMadeIsNotStoredWithTheLevel) {
  // A builder entry that names its made floors is not a level the game wrote: it is refused, so
  // remove-caves never removes floors stored by an earlier run.
  Json scene = Scene();
  BuilderFields(scene)["caveList"] = Json::array({"Caves/Old"});
  // The stream is a temporary destroyed at the end of this statement, which flushes and closes the
  // file before it is read back and before the tool opens it.
  std::ofstream(scene_, std::ios::trunc) << scene.dump();
  const std::string before = ReadAll(scene_);
  const ToolRun r = Tool({"remove-caves"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("CaveGenerator.caveList: unknown field of CaveGenerator"), std::string::npos)
      << r.err;
  EXPECT_EQ(ReadAll(scene_), before);
}

TEST_F(LevelToolTest, AFailedWriteOfEitherFileLeavesBothAsTheyWere) {
  // Where the tool writes each file before swapping it in, something that is not a file.
  for (const std::string& blocked : {scene_ + ".tmp", map_ + ".tmp"}) {
    SCOPED_TRACE(blocked);
    // A directory under that name cannot be opened as a file for writing. The first pass blocks
    // the scene's copy and the second the map's, so a failure on either side is covered.
    fs::create_directory(blocked);
    const ToolRun r = Tool({"--floor-count", "2", "generate-caves", "paint-tiles"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("nothing was changed"), std::string::npos) << r.err;
    EXPECT_EQ(ReadAll(scene_), sceneBefore_);
    EXPECT_EQ(ReadAll(map_), mapBefore_);
    EXPECT_TRUE(fs::is_directory(blocked));  // what stood there is left alone
    // This deletes a directory only while it is empty. It has to go before the checks below, which
    // expect neither .tmp name to exist, and before the next pass blocks the other file.
    fs::remove(blocked);
    // The other file's half-written copy is gone too.
    EXPECT_FALSE(fs::exists(scene_ + ".tmp"));
    EXPECT_FALSE(fs::exists(map_ + ".tmp"));
  }
}

TEST_F(LevelToolTest, RunsOperationsInOrder) {
  // set-caves has to come before generate-caves: the fixture's two cave types would not fit four
  // floors, and set-caves makes them four zeros. remove-caves then takes away what the same run
  // generated, leaving the two old children.
  ASSERT_EQ(Tool({"--floor-count", "4", "set-caves", "generate-caves", "remove-caves"}).status, 0);
  Json after = Scene();
  EXPECT_EQ(BuilderFields(after)["caveTypes"], Json::array({0, 0, 0, 0}));
  EXPECT_EQ(ChildNames(after), (std::vector<std::string>{"Marker", "Old"}));
  EXPECT_EQ(ReadAll(map_), mapBefore_);  // no tile operation, no map write
}

TEST_F(LevelToolTest, RemoveTilesEmptiesOnlyTheBuildersMaps) {
  ASSERT_EQ(Tool({"remove-tiles"}).status, 0);
  EXPECT_EQ(Cells("SteelMap"), 0u);
  EXPECT_EQ(Cells("BrickMap"), 0u);
  // Not one of the builder's maps, so its two tiles stay while the old tiles of the other two
  // layers go.
  EXPECT_EQ(Cells("SteelVertical"), 2u);
  Json after = Scene();
  EXPECT_EQ(ChildNames(after), (std::vector<std::string>{"Marker", "Old"}));
}

TEST_F(LevelToolTest, RefusesAnInconsistentBuilderAndChangesNothing) {
  struct Case {
    std::vector<std::string> args;
    // 1 when the builder's values do not fit together, 2 when the command line itself is wrong.
    int status;
    const char* mentions;
  };
  // What a case leaves out comes from the fixture, which has two floors and two cave types. So
  // four floors lack types, a single type is too few, and "0,7" has the right count but a type
  // that does not exist.
  const Case cases[] = {
      {{"--floor-count", "4", "generate-caves"}, 1, "caveTypes has 2 entries for 4 floors"},
      {{"--cave-types", "0,7", "paint-tiles"}, 1, "caveTypes[1] is 7"},
      // Refused before the tiles are removed, too.
      {{"--cave-types", "0", "remove-tiles", "paint-tiles"}, 1, "caveTypes has 1 entries for 2"},
      {{"--floor-count", "-1", "generate-caves"}, 1, "negative"},
      {{"paint"}, 2, "unknown operation"},
      {{"--floor-count", "two", "set-caves"}, 2, "--floor-count"},
      {{"check", "paint-tiles"}, 2, "check runs on its own"},
  };
  for (const Case& c : cases) {
    std::string line;
    for (auto& a : c.args) line += a + " ";
    SCOPED_TRACE(line);
    // The cases share one copy of the level, which works because each of them must leave both
    // files unchanged.
    const ToolRun r = Tool(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
    EXPECT_EQ(ReadAll(scene_), sceneBefore_);
    EXPECT_EQ(ReadAll(map_), mapBefore_);
  }
}

}  // namespace
}  // namespace leveltest
