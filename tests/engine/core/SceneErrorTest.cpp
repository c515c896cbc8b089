// A scene file with a fault gives one clear line naming the file, the object and the field.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

#include "engine/core/EngineFixture.h"
#include "engine/core/SceneError.h"

namespace enginetest {
namespace {

// One row of the table below. The content is written to the scene file as it stands, each text in
// mustMention has to appear somewhere in the error message, and what only labels the output of a
// failing case.
struct BadScene {
  const char* what;
  std::string content;
  std::vector<std::string> mustMention;
};

// An object with `depth` levels of children below it, each named "n".
std::string Nested(int depth) {
  // Nested(1) gives {"objects": [{"name": "n", "children": [{"name": "leaf"}]}]}. Each level opens
  // a brace and a bracket that the second loop closes again. Loops rather than recursion let the
  // test itself reach 20,000 levels.
  std::string s = R"({"objects": [)";
  for (int i = 0; i < depth; ++i) s += R"({"name": "n", "children": [)";
  s += R"({"name": "leaf"})";
  for (int i = 0; i < depth; ++i) s += "]}";
  return s + "]}";
}

class SceneErrors : public ::testing::TestWithParam<BadScene> {};

TEST_P(SceneErrors, NameFileObjectAndField) {
  const BadScene& c = GetParam();
  // One folder per case and process: ctest runs the cases side by side, and two builds' suites
  // may run at once on one machine.
  // (A parameterised test's name holds a "/".)
  std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  // Turns "NameFileObjectAndField/3" into "NameFileObjectAndField_3". Left in, the slash would
  // split the folder name into two levels.
  std::replace(name.begin(), name.end(), '/', '_');
  const std::string dir =
      ::testing::TempDir() + "/fp_bad_scenes_" + std::to_string(getpid()) + "_" + name;
  std::filesystem::create_directories(dir);
  const std::string file = dir + "/Bad.json";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the engine reads it.
  std::ofstream(file) << c.content;
  EngineFixture f;
  // A second engine reads scenes from the case's folder using the fixture's services, so f is
  // declared first and outlives e.
  engine::Engine e(f.engine->services(), dir);
  try {
    e.Start("Bad");
    FAIL() << "loaded a broken scene: " << c.what;
  } catch (const engine::SceneError& err) {
    const std::string msg = err.what();
    EXPECT_EQ(msg.find('\n'), std::string::npos) << msg;
    // Looks for the path exactly as spelled above, so a message with a tidied or shortened path
    // would fail.
    EXPECT_NE(msg.find(file), std::string::npos) << msg;
    for (auto& m : c.mustMention)
      EXPECT_NE(msg.find(m), std::string::npos) << c.what << ": " << msg;
  }
  std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SceneErrors,
    ::testing::Values(
        BadScene{"bad JSON", "{\"objects\": [ {\"name\": \"A\" ", {"not valid JSON"}},
        BadScene{"unknown kind",
                 R"({"objects": [{"name": "A", "children": [{"name": "B",
                     "components": [{"kind": "Nope"}]}]}]})",
                 {"A/B", "unknown kind \"Nope\""}},
        BadScene{"unknown field",
                 R"({"objects": [{"name": "A", "components": [{"kind": "Probe", "lable": "x"}]}]})",
                 {"\"A\"", "Probe.lable", "unknown field"}},
        BadScene{"wrong type",
                 R"({"objects": [{"name": "A", "components": [{"kind": "Probe", "count": 1.5}]}]})",
                 {"Probe.count", "expected an integer"}},
        BadScene{
            "wrong element type",
            R"({"objects": [{"name": "A", "components": [{"kind": "Probe", "numbers": [1, "2"]}]}]})",
            {"Probe.numbers[1]", "expected an integer"}},
        BadScene{
            "missing object reference",
            R"({"objects": [{"name": "A", "components": [{"kind": "Probe", "target": "Nowhere/X"}]}]})",
            {"Probe.target", "no object at path \"Nowhere/X\""}},
        BadScene{"reference to an object without the kind",
                 R"({"objects": [{"name": "A", "components": [{"kind": "Probe", "peer": "B"}]},
                                 {"name": "B"}]})",
                 {"Probe.peer", "has no Probe"}},
        BadScene{
            "missing template",
            R"({"objects": [{"name": "A", "components": [{"kind": "Probe", "spawnOnStart": "Ghost"}]}]})",
            {"Probe.spawnOnStart", "Ghost"}},
        BadScene{"unknown object property",
                 R"({"objects": [{"name": "A", "posiiton": [0, 0]}]})",
                 {"posiiton"}},
        // Far deeper than any scene: building it must not run the stack out.
        BadScene{"children nested 20,000 deep", Nested(20000), {"n/n/n", "children", "deep"}},
        // Numbers beyond what a float holds would reach the physics as infinities.
        BadScene{"position beyond float range",
                 R"({"objects": [{"name": "A", "position": [1e39, 0]}]})",
                 {"\"A\"", "position", "beyond the reach of +-1000000"}},
        BadScene{"rotation beyond float range",
                 R"({"objects": [{"name": "A", "rotation": -3.5e38}]})",
                 {"\"A\"", "rotation", "beyond the reach of +-1000000"}},
        // A float the physics cannot hold in its own units, alone or once under its parents.
        BadScene{"position beyond the world's reach",
                 R"({"objects": [{"name": "A", "position": [3e38, 0],
                     "components": [{"kind": "RigidBody"}, {"kind": "BoxCollider"}]}]})",
                 {"\"A\"", "position", "reach"}},
        BadScene{"position beyond reach under a scaled parent",
                 R"({"objects": [{"name": "P", "scale": [1e4, 1e4], "children": [
                     {"name": "B", "position": [1e3, 0],
                      "components": [{"kind": "RigidBody"}, {"kind": "BoxCollider"}]}]}]})",
                 {"P/B", "position", "reach"}},
        BadScene{"scales that multiply past the reach",
                 R"({"objects": [{"name": "P", "scale": [1e4, 1e4], "children": [
                     {"name": "B", "scale": [1e4, 1e4]}]}]})",
                 {"P/B", "scale", "reach"}},
        BadScene{
            "field beyond float range",
            R"({"objects": [{"name": "A", "components": [{"kind": "Probe", "speed": 1e300}]}]})",
            {"Probe.speed", "beyond the reach of +-1000000"}},
        BadScene{"number beyond double range",
                 R"({"objects": [{"name": "A", "scale": [1e400, 1]}]})",
                 {"not valid JSON", "1e400"}}));

// The counterpart of the 20,000-level case: a depth limit has to refuse that one and still let 60
// levels and their leaf through.
TEST(SceneNesting, ARealisticallyDeepSceneStillLoads) {
  const std::string dir = ::testing::TempDir() + "/fp_deep_scene_" + std::to_string(getpid());
  std::filesystem::create_directories(dir);
  std::ofstream(dir + "/Deep.json") << Nested(60);
  EngineFixture f;
  engine::Engine e(f.engine->services(), dir);
  // An EXPECT check does not leave the test when it fails, so the folder is still removed.
  EXPECT_NO_THROW(e.Start("Deep"));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace enginetest
