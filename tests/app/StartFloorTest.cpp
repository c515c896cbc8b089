// --start-floor: the level starts with the climber standing on the floor asked for (or at the
// bonus stage's entrance) and the view where the climb would have left it; the rest of the level
// plays on from there.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/RunGame.h"

namespace {

using nlohmann::json;

struct Started {
  apptest::Result run;
  json dump;
};

Started Start(const std::string& scene, const std::string& floor, bool window = false) {
  static int serial = 0;
  const std::string dir = apptest::FreshDir("startfloor_" + std::to_string(serial++));
  Started s;
  std::vector<std::string> args = {"--frames",      "90",  "--seed",  "1",
                                   "--data-dir",    dir,   "--scene", scene,
                                   "--start-floor", floor, "--dump",  dir + "/dump.json"};
  if (!window) args.insert(args.begin(), "--headless");
  s.run = apptest::RunGame(args);
  if (s.run.status == 0) s.dump = json::parse(testsupport::ReadAll(dir + "/dump.json"));
  return s;
}

const json& At(const json& dump, const std::string& path) {
  for (const json& o : dump["objects"])
    if (o["path"] == path) return o;
  throw std::runtime_error("no object " + path);
}

TEST(StartFloor, TheClimberStandsOnTheFloorAndTheViewIsWhereTheClimbLeavesIt) {
  struct Case {
    const char* floor;
    int floorNo;    // what the climber then reads from the floor it stands in
    float cameraY;  // the camera's floor line (0.75 + 0.48 a floor from floor 3, at most 2.66)
    bool bonusStage;
  };
  for (const Case& c : {Case{"1", 1, -0.21f, false}, Case{"3", 3, 0.75f, false},
                        Case{"5", 5, 1.71f, false}, Case{"8", 8, 2.66f, false},
                        // Standing at the entrance starts the bonus stage: 0.55 a floor there.
                        Case{"bonus", 8, 0.75f + 5 * 0.55f, true}}) {
    SCOPED_TRACE(c.floor);
    const Started s = Start("3", c.floor);
    ASSERT_EQ(s.run.status, 0) << s.run.err;
    const json& climber = At(s.dump, "Climber");
    EXPECT_EQ(climber["components"]["Player"]["floorNo"], c.floorNo);
    EXPECT_EQ(climber["components"]["Player"]["grounded"], true);
    // On the floor's row: a floor height above where it starts on floor 1, for each floor.
    const int floors = c.bonusStage ? 8 : c.floorNo - 1;
    EXPECT_NEAR(climber["position"][1].get<float>(), -0.4785f + 0.48f * floors, 0.01f);
    EXPECT_NEAR(At(s.dump, "Main Camera")["position"][1].get<float>(), c.cameraY, 1e-4f);
    EXPECT_EQ(s.dump["values"]["inBonusStage"], c.bonusStage);
    EXPECT_EQ(s.dump["values"]["life"], 1);
  }
}

TEST(StartFloor, TheWindowRunStartsThereToo) {
  const Started s = Start("3", "5", true);
  ASSERT_EQ(s.run.status, 0) << s.run.err;
  EXPECT_EQ(At(s.dump, "Climber")["components"]["Player"]["floorNo"], 5);
  EXPECT_NEAR(At(s.dump, "Main Camera")["position"][1].get<float>(), 1.71f, 1e-4f);
}

TEST(StartFloor, IsRefusedWhereThereIsNoSuchFloor) {
  const Started beyond = Start("3", "9");
  EXPECT_EQ(beyond.run.status, 1);
  EXPECT_NE(beyond.run.err.find("level \"3\" has floors 1 to 8 and the bonus stage (\"bonus\"), "
                                "not \"9\""),
            std::string::npos)
      << beyond.run.err;
  const Started menu = Start("Entry", "2");
  EXPECT_EQ(menu.run.status, 1);
  EXPECT_NE(menu.run.err.find("the scene \"Entry\" is no level"), std::string::npos)
      << menu.run.err;
  for (const char* bad : {"0", "two", "-1"}) {
    const Started s = Start("3", bad);
    EXPECT_EQ(s.run.status, 2) << bad;
    EXPECT_NE(s.run.err.find("--start-floor needs a floor number or \"bonus\""), std::string::npos)
        << s.run.err;
  }
}

}  // namespace
