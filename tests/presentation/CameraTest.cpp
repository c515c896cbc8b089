// The camera rises to the floor line of the climber's floor at two units a second of real time,
// never comes down, stops at its ceiling; the side borders are placed once.
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "player/Player.h"
#include "presentation/CameraMovement.h"
#include "presentation/HeadlessLevel.h"

namespace leveltest {
namespace {

using engine::Vec3;
using game::Player;

// Opens the Camera scene and runs one frame before each test, so the camera and its borders have
// had a first update by the time a test moves anything. Tests then set the climber's floor number
// directly, without physics, and let frames pass for the camera to follow.
class CameraTest : public HeadlessLevel {
 protected:
  CameraTest() : HeadlessLevel("presentation") {}
  void SetUp() override {
    HeadlessLevel::SetUp();
    Open("Camera");
    Frames(1);
  }
  void StandOn(int floor) { Get<Player>("Climber").floorNo = floor; }
  engine::Object& camera() { return Find("Main Camera"); }
  float height() { return camera().Position().y; }
};

// Floors 0 to 2 share height 0, floor 3 gives 0.75, and each floor after it adds 0.48 until the
// ceiling: floor 7 would reach 2.67 and is held at 2.66, as is floor 12.
TEST_F(CameraTest, RisesToTheFloorLineOfEachFloorUpToTheCeiling) {
  struct Case {
    int floor;
    float height;
  };
  const Case cases[] = {{0, 0},     {1, 0},     {2, 0},     {3, 0.75f}, {4, 1.23f},
                        {5, 1.71f}, {6, 2.19f}, {7, 2.66f}, {12, 2.66f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.floor);
    // Every case climbs from the bottom, so a height left over from the case before cannot pass
    // for a result. Two seconds allow 4 units of travel, more than the ceiling needs.
    camera().SetPosition({0, 0, -10});
    StandOn(c.floor);
    Seconds(2);
    EXPECT_NEAR(height(), c.height, 1e-5);
    EXPECT_EQ(camera().Position().z, -10);
  }
}

TEST_F(CameraTest, NeverMovesDownWhenTheClimberDropsBack) {
  StandOn(5);
  Seconds(2);
  ASSERT_NEAR(height(), 1.71f, 1e-5);
  for (int floor : {4, 3, 1}) {
    StandOn(floor);
    Seconds(1);
    EXPECT_NEAR(height(), 1.71f, 1e-5);
  }
}

TEST_F(CameraTest, MovesTwoUnitsASecondOfRealTimeEvenWhilePaused) {
  time().SetTimeScale(0);
  StandOn(4);
  // With game time stopped, one frame still moves the camera 2/60 of a unit, and 30 frames make
  // 1.0. A further second would reach 3.0, but the floor line stops it at 1.23.
  Frames(1);
  EXPECT_NEAR(height(), 2.0f / 60.0f, 1e-6);
  Frames(29);
  EXPECT_NEAR(height(), 1.0f, 1e-5);
  Seconds(1);
  EXPECT_NEAR(height(), 1.23f, 1e-5);
}

// The goal is 0.01 away and a frame's step is about 0.033, so the step must be cut short. The
// exact comparisons catch both an overshoot and a jitter on the second frame.
TEST_F(CameraTest, LandsExactlyOnANearGoal) {
  camera().SetPosition({0, 0.74f, -10});
  StandOn(3);
  Frames(1);
  EXPECT_EQ(height(), 0.75f);
  Frames(1);
  EXPECT_EQ(height(), 0.75f);
}

TEST_F(CameraTest, IsDrawnTowardTheMiddleAsItRises) {
  camera().SetPosition({0.3f, 0, -10});
  StandOn(4);
  Frames(1);
  EXPECT_LT(camera().Position().x, 0.3f);
  Seconds(2);
  // Compared exactly: the sideways pull has to end on 0, not merely close to it.
  EXPECT_EQ(camera().Position().x, 0);
  EXPECT_NEAR(height(), 1.23f, 1e-6);
  EXPECT_EQ(camera().Position().z, -10);
}

TEST_F(CameraTest, FollowsTheBonusFloorsUpToMaxY) {
  Player::inBonusStage = true;
  StandOn(5);  // 0.75 + 2 x 0.55
  Seconds(2);
  EXPECT_NEAR(height(), 1.85f, 1e-5);
  StandOn(8);  // 3.5, above maxY
  Seconds(2);
  EXPECT_NEAR(height(), 2.0f, 1e-6);
}

// The exception to never moving down: floor 8 asks for 3.5, yet a camera at 2.5 still descends to
// the 2.0 limit.
TEST_F(CameraTest, AboveMaxYInTheBonusStageIsPulledDownToIt) {
  camera().SetPosition({0, 2.5f, -10});
  Player::inBonusStage = true;
  StandOn(8);
  Seconds(1);
  EXPECT_NEAR(height(), 2.0f, 1e-6);
}

TEST_F(CameraTest, BordersAreScaledAndPlacedAtTheEdgesOfTheView) {
  const engine::Object& left = Find("LeftBorder");
  const engine::Object& right = Find("RightBorder");
  EXPECT_EQ(left.localScale(), (Vec3{1, 50, 1}));
  EXPECT_EQ(right.localScale(), (Vec3{1, 50, 1}));
  EXPECT_EQ(left.Position(), (Vec3{-1.776666f, 24.123f, 0}));
  EXPECT_EQ(right.Position(), (Vec3{1.776667f, 24.123f, 0}));
}

}  // namespace
}  // namespace leveltest
