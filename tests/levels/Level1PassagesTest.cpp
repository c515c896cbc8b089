// Level 1's side passages, walked through on the first floor from the start: the climber's image
// shows in the other passage while the climber is inside this one, and is put away by the move.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "levels/ShippedLevel.h"

namespace leveltest {
namespace {

constexpr float kWrapDistance = 2.55556f;

struct Walk {
  const char* script;
  float side;  // +1 toward the right-hand passage
};

class Level1Passages : public ::testing::TestWithParam<Walk> {};

TEST_P(Level1Passages, TheImageShowsInTheOtherPassageBeforeTheMove) {
  const Walk walk = GetParam();
  ShippedLevel g("1", walk.script);
  engine::Object& climber = g.Named("Climber");
  engine::Object& mirror = g.Named("ClimberMirror");
  int shown = 0, movedAt = -1;
  float last = climber.Position().x;
  for (int frame = 0; frame < 120 && movedAt < 0; ++frame) {
    g.Frame();
    const float x = climber.Position().x;
    if (std::abs(std::exchange(last, x) - x) > 1) {
      movedAt = frame;
      break;
    }
    if (mirror.ActiveInHierarchy()) {
      ++shown;
      // Where the climber will come out, on its own floor.
      EXPECT_NEAR(mirror.Position().x, x - walk.side * kWrapDistance, 1e-4f);
      EXPECT_FLOAT_EQ(mirror.Position().y, climber.Position().y);
    }
  }
  ASSERT_GE(movedAt, 0) << "the climber never came out at the other side";
  EXPECT_GE(shown, 1) << "the image never showed before the move";
  EXPECT_FALSE(mirror.activeSelf());

  // Walking on, out of the passage it came out of, leaves the image put away.
  g.Frames(20);
  EXPECT_FALSE(mirror.activeSelf());
  EXPECT_EQ(g.Get<game::Player>("Climber").floorNo, 1);
}

INSTANTIATE_TEST_SUITE_P(BothWays, Level1Passages,
                         ::testing::Values(Walk{"1 hold Horizontal 1\n", 1},
                                           Walk{"1 hold Horizontal -1\n", -1}));

}  // namespace
}  // namespace leveltest
