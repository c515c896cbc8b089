// Level 1 played from the start with recorded input, headless, with the game's own binary: the
// climb up the floors, a game over by falling, and the three endings of the bonus stage. Frame
// numbers are those of the recordings (see the comments at their tops).
#include <gtest/gtest.h>

#include "levels/LevelPlay.h"

namespace leveltest {
namespace {

constexpr float kNear = 0.002f;

// Where the climber's object stands on floor n: the floor's row top plus the climber's height.
float StandingHeight(int floor) {
  return 0.48f * static_cast<float>(floor - 1) - 0.64f + 0.16f;
}

TEST(Level1Play, ClimbsThreeFloorsRidesAConveyorAndWalksThroughAPassage) {
  // Two bricks broken overhead and two holes jumped through: standing on floor 3, the view up.
  const Played floor3 = Play("level1-climb.txt", 200);
  ASSERT_EQ(floor3.status, 0) << floor3.log;
  const Json& p3 = PlayerOf(floor3.dump);
  EXPECT_EQ(p3["floorNo"], 3);
  EXPECT_EQ(floor3.dump["store"]["BrickCount"], 3);  // the third is the brick above floor 3
  EXPECT_EQ(floor3.dump["values"]["score"], 30);
  EXPECT_NEAR(CameraHeight(floor3.dump), 0.75f, 1e-4f);

  // On floor 4 the conveyor under the feet adds its carry to the walk.
  const Played riding = Play("level1-climb.txt", 300);
  const Json& onBelt = PlayerOf(riding.dump);
  EXPECT_EQ(onBelt["floorNo"], 4);
  EXPECT_FLOAT_EQ(onBelt["conveyorValue"].get<float>(), 0.5f);
  EXPECT_FLOAT_EQ((*Climber(riding.dump))["components"]["RigidBody"]["velocity"][0].get<float>(),
                  1.5f);
  EXPECT_NEAR(CameraHeight(riding.dump), 1.23f, 1e-4f);

  // Through the right-hand passage and out at the left: still floor 4, on its left half, with the
  // mirror image put away.
  const Played end = Play("level1-climb.txt", 392);
  ASSERT_EQ(end.status, 0) << end.log;
  const Json& climber = *Climber(end.dump);
  EXPECT_EQ(climber["components"]["Player"]["floorNo"], 4);
  EXPECT_NEAR(climber["position"][0].get<float>(), -0.6f, 0.01f);
  EXPECT_NEAR(climber["position"][1].get<float>(), StandingHeight(4), kNear);
  EXPECT_EQ(climber["components"]["Player"]["brickCount"], 3);
  EXPECT_EQ(end.dump["values"]["score"], 30);
  EXPECT_EQ((*ObjectAt(end.dump, "ClimberMirror"))["active"], false);
  // Every landing left a respawn point over a brick, snapped to its column's centre.
  const Json& respawn = climber["components"]["Player"]["currentPosAdjusted"];
  EXPECT_NEAR(respawn[0].get<float>(), -0.6f, 1e-4f);
  EXPECT_NEAR(respawn[1].get<float>(), StandingHeight(4), kNear);
}

TEST(Level1Play, TouchButtonsDriveTheClimberAndThePausePanel) {
  // A direction held by one finger while another taps jump: the climber ran right and jumped,
  // breaking the brick overhead.
  const Played ran = Play("level1-touch.txt", 70);
  ASSERT_EQ(ran.status, 0) << ran.log;
  const Json& climber = *Climber(ran.dump);
  EXPECT_GT(climber["position"][0].get<float>(), 0.5f);
  EXPECT_NEAR(climber["position"][1].get<float>(), StandingHeight(1), kNear);
  EXPECT_EQ(climber["components"]["Player"]["brickCount"], 1);
  EXPECT_EQ((*ObjectAt(ran.dump, "Canvas"))["components"]["CanvasManager"]["direction"], 0);
  // The HUD shows the brick's 10 points beside the tries.
  EXPECT_EQ((*ObjectAt(ran.dump, "Canvas/Score"))["components"]["TextLabel"]["text"], "SCORE 10");

  // Paused by the pause button: time stands still and the panel shows; resumed by its button.
  const Played paused = Play("level1-touch.txt", 100);
  EXPECT_EQ(paused.dump["timeScale"], 0.0);
  EXPECT_EQ((*ObjectAt(paused.dump, "Canvas/PausePanel"))["active"], true);
  const Played resumed = Play("level1-touch.txt", 130);
  EXPECT_EQ(resumed.dump["timeScale"], 1.0);
  EXPECT_EQ((*ObjectAt(resumed.dump, "Canvas/PausePanel"))["active"], false);

  // The sound switch shows the sound off; the exit button leaves for the menu.
  const Played muted = Play("level1-touch.txt", 160);
  EXPECT_EQ((*ObjectAt(muted.dump,
                       "Canvas/PausePanel/SoundButton/Picture"))["components"]["Image"]["sprite"],
            "hud/SoundOff");
  const Played left = Play("level1-touch.txt", 175);
  ASSERT_EQ(left.status, 0) << left.log;
  EXPECT_EQ(left.dump["scene"], "Entry");
}

TEST(Level1Play, TwoFallsBelowTheViewEndTheGame) {
  // The first fall: the spare try is gone and the climber is back at its respawn point on floor 2,
  // beside the hole it fell through, still recovering.
  const Played first = Play("level1-two-falls.txt", 400);
  ASSERT_EQ(first.status, 0) << first.log;
  EXPECT_EQ(first.dump["values"]["life"], 0);
  const Json& climber = *Climber(first.dump);
  EXPECT_EQ(climber["components"]["Player"]["isDamaged"], true);
  EXPECT_NEAR(climber["position"][0].get<float>(), -0.04f, 1e-4f);
  EXPECT_NEAR(climber["position"][1].get<float>(), StandingHeight(2), kNear);
  const Json* lifeMark = ObjectAt(first.dump, "Canvas/Lives/Life1");
  ASSERT_NE(lifeMark, nullptr);
  EXPECT_EQ(lifeMark->at("components")["Image"]["enabled"], false);

  // The second fall: game over, and a second of real time later the tally.
  const Played over = Play("level1-two-falls.txt", 620);
  EXPECT_EQ(over.dump["scene"], "1");
  EXPECT_EQ(over.dump["values"]["life"], -1);
  EXPECT_EQ(over.dump["values"]["levelCleared"], false);
  const Played after = Play("level1-two-falls.txt", 660);
  ASSERT_EQ(after.status, 0) << after.log;
  EXPECT_EQ(after.dump["values"]["life"], -1);
  ExpectTallyLoaded(after);
  EXPECT_EQ(after.dump["save"]["levelNo"], 1);
}

TEST(Level1Play, CatchingTheBonusBirdWinsWithTheBonus) {
  // The catch happens in frame 1346: the climber hangs from the bird.
  const Played before = Play("level1-bonus-bird.txt", 1346);
  EXPECT_EQ(before.dump["values"]["levelCleared"], false);
  EXPECT_EQ(before.dump["values"]["inBonusStage"], true);
  EXPECT_EQ(PlayerOf(before.dump)["floorNo"], 11);  // the third bonus floor, named on from 8

  const Played caught = Play("level1-bonus-bird.txt", 1347);
  ASSERT_EQ(caught.status, 0) << caught.log;
  const Json& v = caught.dump["values"];
  EXPECT_EQ(v["winnerBonus"], true);
  EXPECT_EQ(v["levelCleared"], true);
  EXPECT_EQ(v["life"], 1);
  // Seven bricks, the carrot and the bonus of level 1.
  EXPECT_EQ(caught.dump["store"]["BonusPoint"], 3000);
  EXPECT_EQ(caught.dump["store"]["BrickCount"], 7);
  EXPECT_EQ(caught.dump["store"]["PickUpName"], "Carrot");
  EXPECT_EQ(caught.dump["store"]["PickUpCount"], 1);
  EXPECT_EQ(v["score"], 7 * 10 + 500 + 3000);
  EXPECT_EQ(caught.dump["save"]["levelNo"], 2);
  EXPECT_EQ(caught.dump["save"]["score"], v["score"]);
  const std::string hangsFrom = (*Climber(caught.dump))["path"];
  EXPECT_TRUE(hangsFrom.ends_with("BigBird/Climber")) << hangsFrom;
  EXPECT_NEAR(CameraHeight(caught.dump), 5.15f, 1e-4f);  // the summit in view

  // 5.5 s of game time after the catch the tally loads.
  EXPECT_EQ(Play("level1-bonus-bird.txt", 1346 + 330).dump["scene"], "1");
  const Played tally = Play("level1-bonus-bird.txt", 1347 + 330);
  ASSERT_EQ(tally.status, 0) << tally.log;
  ExpectTallyLoaded(tally);
  EXPECT_EQ(tally.dump["save"]["levelNo"], 2);
}

TEST(Level1Play, FallingOutOfTheBonusStageWinsWithoutTheBonus) {
  const Played out = Play("level1-bonus-fall.txt", 1197);
  ASSERT_EQ(out.status, 0) << out.log;
  const Json& v = out.dump["values"];
  EXPECT_EQ(v["levelCleared"], true);
  EXPECT_EQ(v["winnerBonus"], false);
  EXPECT_EQ(v["life"], 1);  // no try lost
  EXPECT_FALSE(out.dump["store"].contains("BonusPoint"));
  EXPECT_EQ(out.dump["save"]["levelNo"], 2);
  EXPECT_EQ(out.dump["save"]["score"], 70);

  // A second of game time, then a second of real time, then the tally.
  EXPECT_EQ(Play("level1-bonus-fall.txt", 1300).dump["scene"], "1");
  const Played tally = Play("level1-bonus-fall.txt", 1330);
  ExpectTallyLoaded(tally);
}

TEST(Level1Play, RunningOutOfTimeEndsTheLevelWithoutAdvancing) {
  // Entered at frame 935 or so; 39.9 units at half a unit per second of game time.
  const Played running = Play("level1-countdown.txt", 5000);
  EXPECT_EQ(running.dump["values"]["inBonusStage"], true);
  EXPECT_GT(running.dump["values"]["timer"].get<float>(), 0.0f);
  EXPECT_LT(running.dump["values"]["timer"].get<float>(), 39.9f);

  const Played out = Play("level1-countdown.txt", 5760);
  ASSERT_EQ(out.status, 0) << out.log;
  EXPECT_EQ(out.dump["scene"], "1");
  EXPECT_EQ(out.dump["timeScale"], 0.0);
  EXPECT_EQ(out.dump["values"]["timer"], 0.0);
  EXPECT_EQ(out.dump["values"]["levelCleared"], false);
  // The countdown's digits keep what they showed last.
  EXPECT_EQ(
      (*ObjectAt(out.dump, "Main Camera/TimerTens"))["components"]["SpriteRenderer"]["sprite"],
      "hud/T0");

  // 1.5 s of real time later the tally; the saved level stays 1.
  const Played tally = Play("level1-countdown.txt", 5830);
  ExpectTallyLoaded(tally);
  EXPECT_EQ(tally.dump["save"]["levelNo"], 1);
}

}  // namespace
}  // namespace leveltest
