// Level 3 climbed from the start with recorded input, headless, with the game's own binary: every
// floor can be reached through its bricks past the creatures, and the top floor leads into the
// bonus stage. Frame numbers are those of the recording (see the comments at its top).
#include <gtest/gtest.h>

#include "levels/LevelPlay.h"

namespace leveltest {
namespace {

const char* kRecording = "level3-climb.txt";

// Where the climber's object stands on floor n: the floor's row top plus the climber's height.
float StandingHeight(int floor) {
  return 0.48f * static_cast<float>(floor - 1) - 0.64f + 0.16f;
}

TEST(Level3Climb, ReachesEveryFloorWithoutLosingATry) {
  struct Landing {
    int frame;
    int floor;
    int bricks;  // broken so far: on floor 7 the climber stood across two bricks overhead
  };
  const Landing landings[] = {{96, 2, 1},  {192, 3, 2}, {308, 4, 3}, {420, 5, 4},
                              {536, 6, 5}, {632, 7, 6}, {764, 8, 8}};
  for (const Landing& l : landings) {
    SCOPED_TRACE("frame " + std::to_string(l.frame));
    const Played p = Play(kRecording, l.frame, "3");
    ASSERT_EQ(p.status, 0) << p.log;
    const Json* climber = Climber(p.dump);
    ASSERT_NE(climber, nullptr);
    const Json& player = (*climber)["components"]["Player"];
    EXPECT_EQ(player["floorNo"], l.floor);
    EXPECT_EQ(player["grounded"], true);
    EXPECT_NEAR((*climber)["position"][1].get<float>(), StandingHeight(l.floor), 0.002f);
    EXPECT_EQ(p.dump["store"]["BrickCount"], l.bricks);
    EXPECT_EQ(p.dump["values"]["score"], 10 * l.bricks);
    EXPECT_EQ(p.dump["values"]["life"], 1);
    EXPECT_EQ(p.dump["values"]["inBonusStage"], false);
  }
}

TEST(Level3Climb, TheTopFloorLeadsIntoTheBonusStage) {
  const Played p = Play(kRecording, 900, "3");
  ASSERT_EQ(p.status, 0) << p.log;
  EXPECT_EQ(p.dump["scene"], "3");
  EXPECT_EQ(p.dump["values"]["inBonusStage"], true);
  EXPECT_EQ(p.dump["values"]["life"], 1);
  EXPECT_EQ(p.dump["values"]["levelCleared"], false);
  // Standing on the bonus stage's floor, one floor's spacing above floor 8, with the view risen
  // past the ceiling it keeps below the bonus stage.
  const Json* climber = Climber(p.dump);
  ASSERT_NE(climber, nullptr);
  EXPECT_EQ((*climber)["components"]["Player"]["grounded"], true);
  EXPECT_NEAR((*climber)["position"][1].get<float>(), StandingHeight(9), 0.002f);
  EXPECT_GT(CameraHeight(p.dump), 2.66f + 0.1f);
}

}  // namespace
}  // namespace leveltest
