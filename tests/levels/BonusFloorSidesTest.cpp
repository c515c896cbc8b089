// A climber that comes up through the crevasse at the left of the bonus stage's floor and lands
// beside the entrance is not yet in the stage, so no wall holds it: walking on, it leaves the end
// of the floor's row, beyond the play field, and falls off the mountain. The fall costs a try,
// as any fall does, where it fell past the lower border's ends for good and the level never went
// on.
#include <gtest/gtest.h>

#include "app/StartFloor.h"
#include "levels/ShippedLevel.h"
#include "player/Player.h"

namespace leveltest {
namespace {

TEST(BonusFloorSides, WalkingOffTheEndOfTheBonusFloorCostsATry) {
  // From floor 8's start, walking left and jumping under the crevasse.
  ShippedLevel g("1", "10 hold Horizontal -1\n62 press Space\n");
  app::PlaceOnStartFloor(g.world(), "8");
  engine::Object& climber = g.Named("Climber");
  const int lost = g.FramesUntil([] { return game::Player::life < 1; }, 600);
  ASSERT_GE(lost, 0) << "no try lost: the climber is at x " << climber.Position().x << ", y "
                     << climber.Position().y;
  EXPECT_FALSE(game::Player::inBonusStage);
  // It went beyond the play field's side before it fell.
  EXPECT_LT(climber.Position().x, -2.0f);
}

}  // namespace
}  // namespace leveltest
