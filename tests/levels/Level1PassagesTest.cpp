// Level 1's side passages, walked through on the first floor from the start: the climber's image
// shows in the other passage while the climber is inside this one, and is put away by the move.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>

#include "engine/render/SpriteRenderer.h"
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

TEST(Level1PassageImage, FollowsTheClimbersPicturesAndStandsStillOnceTheClimberBacksOut) {
  ShippedLevel g("1", "1 hold Horizontal 1\n");
  engine::Object& climber = g.Named("Climber");
  engine::Object& mirror = g.Named("ClimberMirror");
  auto picture = [](engine::Object& o) {
    return o.Get<engine::render::SpriteRenderer>()->sprite.path;
  };
  ASSERT_GT(g.FramesUntil([&] { return mirror.ActiveInHierarchy(); }, 120), 0);
  // In the passage the image runs as the climber runs: it shows the climber's own pictures.
  EXPECT_EQ(picture(mirror).rfind("climber/PlayerRun", 0), 0u) << picture(mirror);
  // Backed out before the move, the climber runs on; its image stays in the doorway, standing
  // still in the last picture it was given, facing the way the climber faces.
  g.StopScript();
  g.input.horizontal = -1;
  g.Frames(10);
  ASSERT_TRUE(mirror.ActiveInHierarchy());
  const engine::Vec3 parked = mirror.Position();
  const std::string still = picture(mirror);
  std::set<std::string> climberPictures;
  for (int i = 0; i < 60; ++i) {
    g.Frame();
    climberPictures.insert(picture(climber));
    EXPECT_EQ(picture(mirror), still) << "frame " << i;
    EXPECT_EQ(mirror.Position(), parked);
    EXPECT_EQ(mirror.localScale().x, -1);
  }
  EXPECT_GT(climberPictures.size(), 1u) << "the climber itself ran meanwhile";
}

INSTANTIATE_TEST_SUITE_P(BothWays, Level1Passages,
                         ::testing::Values(Walk{"1 hold Horizontal 1\n", 1},
                                           Walk{"1 hold Horizontal -1\n", -1}));

}  // namespace
}  // namespace leveltest
