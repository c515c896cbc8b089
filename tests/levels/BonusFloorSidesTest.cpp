// A climber that comes up through the crevasse at the left of the bonus stage's floor and lands
// beside the entrance is not yet in the stage, so the stage's walls do not hold it; the floor's
// row runs on past the play field, where no passage takes it. The mountain's sides at the view's
// edges stop it there, where it walked off the row's end, beyond the view: a fall that cost a try
// and respawned it out there, or, walked off again while it still blinked, fell for good.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/StartFloor.h"
#include "levels/ShippedLevel.h"
#include "player/Player.h"

namespace leveltest {
namespace {

TEST(BonusFloorSides, TheClimberBesideTheEntranceStopsAtTheViewsEdge) {
  // From floor 8's start, walking left, jumping under the crevasse, and on to the left.
  ShippedLevel g("1", "10 hold Horizontal -1\n62 press Space\n");
  app::PlaceOnStartFloor(g.world(), "8");
  engine::Object& climber = g.Named("Climber");
  g.Frames(240);
  const float landedY = climber.Position().y;
  float leftmost = climber.Position().x;
  for (int f = 0; f < 360; ++f) {
    g.Frame();
    leftmost = std::min(leftmost, climber.Position().x);
  }
  EXPECT_EQ(game::Player::life, 1) << "a try was lost";
  EXPECT_FALSE(game::Player::inBonusStage);
  EXPECT_GT(leftmost, -1.777f);
  EXPECT_LT(leftmost, -1.6f) << "it never walked as far as the edge";
  EXPECT_NEAR(climber.Position().y, landedY, 0.01f) << "it left the bonus floor";
}

}  // namespace
}  // namespace leveltest
