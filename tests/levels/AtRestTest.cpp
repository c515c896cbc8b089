// When a window may rest: the game tells how long it has before it changes of itself, and it can
// tell only where nothing moves without being told. The menu has no bodies for the physics to
// move; level 1 at play has, until it is paused; under the advertisement after the catch it
// stands still, and after the close it plays on.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/Systems.h"
#include "levels/ShippedLevel.h"
#include "presentation/CanvasManager.h"

namespace leveltest {
namespace {

TEST(AtRest, OnlyAGameWithNothingToMoveCanTellWhenItNextChanges) {
  ShippedLevel menu("Entry");
  menu.Frames(60);
  EXPECT_GT(app::SecondsToOwnChange(*menu.engine), 0);

  ShippedLevel level("1");
  level.Frames(60);
  EXPECT_EQ(app::SecondsToOwnChange(*level.engine), 0);
  auto* hud = level.world().FindOfKind<game::CanvasManager>();
  ASSERT_NE(hud, nullptr);
  hud->Pause();
  level.Frames(2);
  ASSERT_EQ(level.time().timeScale(), 0);
  EXPECT_GT(app::SecondsToOwnChange(*level.engine), 0);
  hud->UnPause();
  level.Frames(2);
  EXPECT_EQ(app::SecondsToOwnChange(*level.engine), 0);
}

TEST(AtRest, UnderTheAdvertisementTheLevelWaitsForTheClose) {
  std::string script = ShippedLevel::Recording("loop_win_level1.txt");
  const std::string close = "1014 adclose\n";
  const size_t at = script.find(close);
  ASSERT_NE(at, std::string::npos);
  script.replace(at, close.size(), "1150 adclose\n");
  ShippedLevel g("Entry", script, /*ads=*/true);
  g.Frames(1100);  // the bird caught on frame 953, the interstitial up a second later
  ASSERT_TRUE(g.ads->Overlay().active);
  EXPECT_GT(app::SecondsToOwnChange(*g.engine), 0);
  g.Frames(60);
  ASSERT_FALSE(g.ads->Overlay().active);
  EXPECT_EQ(app::SecondsToOwnChange(*g.engine), 0);
}

}  // namespace
}  // namespace leveltest
