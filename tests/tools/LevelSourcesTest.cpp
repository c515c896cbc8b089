// The levels' sources and the script that makes the levels from them: the committed scenes and
// maps are what the sources make, a fault in one level's source changes no level, a level started
// by tools/new-level is made and plays, and faults in a source are named.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/RunGame.h"
#include "support/RunProgram.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadAll;
using ToolRun = testsupport::ProgramRun;

const fs::path kRoot = fs::path(FROSTPEAK_ASSET_DIR).parent_path();
const std::string kTools = fs::path(FROSTPEAK_BINARY).parent_path().string();

ToolRun Script(const fs::path& root, const std::string& name, std::vector<std::string> args) {
  args.insert(args.begin(), (root / "tools" / name).string());
  return testsupport::RunProgram("/bin/bash", std::move(args));
}

void Write(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

TEST(LevelSources, TheCommittedLevelsAreWhatTheirSourcesMake) {
  const ToolRun r = Script(kRoot, "make-levels", {"--check", "--tools", kTools});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out, "") << "a level scene or map was changed by hand, or its sources were changed "
                          "without remaking it";
}

// A copy of the tree's level scripts and assets (the sounds linked) that the scripts may change.
fs::path Sandbox(const std::string& name) {
  const fs::path root = testsupport::FreshDir(name);
  fs::create_directories(root / "tools");
  for (const char* script : {"make-level", "new-level"})
    fs::copy_file(kRoot / "tools" / script, root / "tools" / script);
  fs::create_symlink("make-level", root / "tools/make-levels");
  fs::create_directories(root / "assets");
  for (const auto& entry : fs::directory_iterator(kRoot / "assets")) {
    const fs::path to = root / "assets" / entry.path().filename();
    if (entry.path().filename() == "sounds")
      fs::create_directory_symlink(entry.path(), to);
    else
      fs::copy(entry.path(), to, fs::copy_options::recursive);
  }
  return root;
}

TEST(LevelSources, AFaultInOneLevelLeavesEveryLevelAsItWas) {
  // A fault that the scene's source shows, and one that only the check of the made level finds.
  struct Case {
    const char* insert;  // put in front of `before` in level 2's source
    const char* before;
    const char* says;
  } cases[] = {
      {"\"monster\": [], ", "\"caveTypes\": [", "assets/levels/2.json: monster: unknown setting"},
      {"{\"template\": \"Monster\", \"name\": \"Floater\", \"position\": [0.3, 0.3]},\n",
       "{\"name\": \"HintHammer\"",
       "assets/scenes/2.json: object \"Floater\": the monster does not rest on the ground"},
  };
  for (const Case& c : cases) {
    const fs::path root = Sandbox("make_level_fault");
    const fs::path scene1 = root / "assets/scenes/1.json", map1 = root / "assets/maps/1.tmj";
    Write(scene1, "stale");
    const std::string mapBefore = ReadAll(map1);
    const fs::path source2 = root / "assets/levels/2.json";
    std::string text = ReadAll(source2);
    ASSERT_NE(text.find(c.before), std::string::npos) << c.before;
    text.insert(text.find(c.before), c.insert);
    Write(source2, text);

    // Level 1 is made first, but not moved in: level 2 fails.
    const ToolRun r = Script(root, "make-level", {"--tools", kTools, "1", "2"});
    EXPECT_EQ(r.status, 1) << c.says;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("was not made; nothing has been changed"), std::string::npos) << r.err;
    EXPECT_EQ(ReadAll(scene1), "stale") << c.says;
    EXPECT_EQ(ReadAll(map1), mapBefore) << c.says;
    for (const auto& entry : fs::directory_iterator(root / "assets"))
      EXPECT_NE(entry.path().filename().string().rfind(".make-level", 0), 0u) << entry.path();
  }
}

TEST(LevelSources, ALevelStartedByNewLevelIsMadeAndPlays) {
  const fs::path root = Sandbox("new_level");
  ASSERT_EQ(Script(root, "new-level", {"12"}).status, 0);
  const ToolRun again = Script(root, "new-level", {"12"});
  EXPECT_EQ(again.status, 1);
  EXPECT_NE(again.err.find("exists already"), std::string::npos);

  const ToolRun made = Script(root, "make-level", {"--tools", kTools, "12"});
  ASSERT_EQ(made.status, 0) << made.err;
  const std::string dump = (root / "dump.json").string();
  const apptest::Result run = apptest::RunGame(
      {"--headless", "--frames", "30", "--seed", "1", "--data-dir", (root / "data").string(),
       "--assets", (root / "assets").string(), "--scene", "12", "--dump", dump});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto d = nlohmann::json::parse(ReadAll(dump));
  EXPECT_EQ(d["scene"], "12");
  int floors = 0;
  for (const auto& o : d["objects"])
    if (o["tag"] == "Cave" && o["path"].get<std::string>().rfind("Caves/", 0) == 0) ++floors;
  EXPECT_EQ(floors, 8);
}

// The menu's test level "31" is made as a copy of level 1: a source of its own, or a level named
// twice, would make the same files twice over, and the second move failed after the first had
// replaced a scene (naming a map that was never moved in).
TEST(LevelSources, TheTestLevelTakesNoSourceAndALevelNamedTwiceIsMadeOnce) {
  const fs::path root = Sandbox("test_level_source");
  const ToolRun started = Script(root, "new-level", {"31"});
  EXPECT_EQ(started.status, 1);
  EXPECT_NE(started.err.find("copy of level 1"), std::string::npos) << started.err;
  EXPECT_FALSE(fs::exists(root / "assets/levels/31.json"));

  // Made by hand anyway: no level is made, and the test level stays the copy of level 1.
  fs::copy_file(root / "assets/levels/2.json", root / "assets/levels/31.json",
                fs::copy_options::overwrite_existing);
  const std::string scene31 = ReadAll(root / "assets/scenes/31.json");
  const ToolRun all = Script(root, "make-levels", {"--tools", kTools});
  EXPECT_EQ(all.status, 1) << all.out << all.err;
  EXPECT_NE(all.err.find("remove assets/levels/31.json"), std::string::npos) << all.err;
  EXPECT_EQ(ReadAll(root / "assets/scenes/31.json"), scene31);
  EXPECT_FALSE(fs::exists(root / "assets/maps/31.tmj"));
  fs::remove(root / "assets/levels/31.json");

  const ToolRun twice = Script(root, "make-level", {"--tools", kTools, "2", "2"});
  EXPECT_EQ(twice.status, 0) << twice.err;
  EXPECT_EQ(Script(root, "make-levels", {"--check", "--tools", kTools}).status, 0);
}

TEST(LevelSources, FaultsInASourceAreNamedAndNothingIsWritten) {
  const fs::path dir = testsupport::FreshDir("level_scene_faults");
  const fs::path source = dir / "9.json", out = dir / "9-scene.json";
  struct Case {
    const char* source;
    const char* says;
  } cases[] = {
      {"{", "not valid JSON"},
      {R"({"caveType": [0]})", "caveType: unknown setting"},
      {R"({"caveTypes": [0, 3]})", "cave type 3 is not one of the builder's 3"},
      {R"({"bonusItem": {"name": "Corn"}})", "bonusItem: expected"},
      {R"({"monsters": [{"floor": 9, "x": 0}]})", "floor 9 is not one of the level's 1 to 8"},
      {R"({"monsters": [{"floor": 2, "x": 0}, {"floor": 2, "x": 0.5}]})",
       "a second object named \"MonsterFloor2\""},
      {R"({"birds": [{"name": "B", "speed": 0.3, "routes": [{"name": "R", "points": [[0, 0]]}]}]})",
       "routes[0]: expected"},
      {R"({"set": {"BonusStage/Nowhere": {"active": false}}})",
       "no plain object \"BonusStage/Nowhere\""},
      {R"({"set": {"Main Camera": {"CameraMovment": {"maxY": 5}}}})", "no component CameraMovment"},
  };
  for (const Case& c : cases) {
    Write(source, c.source);
    const ToolRun r = testsupport::RunProgram(
        testsupport::ProgramPath("fp-level-scene"),
        {(kRoot / "assets/levels/base.json").string(), source.string(), "maps/9.tmj", out.string(),
         "--assets", (kRoot / "assets").string()});
    EXPECT_EQ(r.status, 1) << c.source;
    EXPECT_NE(r.err.find(source.string()), std::string::npos) << c.source << "\n" << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.source << "\n" << r.err;
    EXPECT_FALSE(fs::exists(out)) << c.source;
  }
}

}  // namespace
