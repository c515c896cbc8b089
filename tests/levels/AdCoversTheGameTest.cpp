// A full-screen advertisement covers the game as a phone's app is covered: level 1 won from the
// menu (the loop recording) with its interstitial left open, then closed.
#include <gtest/gtest.h>

#include <string>

#include "levels/ShippedLevel.h"

namespace leveltest {
namespace {

// The recording without its close of the interstitial.
std::string LeftOpen() {
  std::string script = ShippedLevel::Recording("loop_win_level1.txt");
  const std::string close = "1014 adclose\n";
  const size_t at = script.find(close);
  EXPECT_NE(at, std::string::npos);
  if (at != std::string::npos) script.erase(at, close.size());
  return script;
}

TEST(AdCoversTheGame, LeftOpenTheLevelStandsAndItsEndWaitsForTheClose) {
  ShippedLevel g("Entry", LeftOpen(), /*ads=*/true);
  // The bird is caught on frame 953 and the interstitial comes up a second of game time later.
  g.Frames(1100);
  ASSERT_EQ(g.Scene(), "1");
  ASSERT_TRUE(g.ads->Overlay().active);
  const double gameTime = g.time().time();
  EXPECT_EQ(g.time().timeScale(), 0);
  EXPECT_TRUE(g.audio.Paused());

  // Long past the frame on which the tally would have come (1284): the level stands still under
  // the advertisement, its sound held and the sound switch as it was.
  g.Frames(300);
  EXPECT_EQ(g.Scene(), "1");
  EXPECT_EQ(g.time().time(), gameTime);
  EXPECT_TRUE(g.audio.Paused());
  EXPECT_EQ(g.audio.MasterVolume(), 1);

  // Closed: time runs on at the scale it had, and the rest of the 5.5 s after the catch (4.5 s)
  // passes before the tally.
  g.StopScript();
  g.input.adClose = true;
  g.Frame();
  g.input.adClose = false;
  EXPECT_FALSE(g.ads->Overlay().active);
  EXPECT_EQ(g.time().timeScale(), 1);
  EXPECT_FALSE(g.audio.Paused());
  const int frames = g.FramesUntil([&] { return g.Scene() == "LevelEndScene"; }, 400);
  EXPECT_NEAR(frames, 270, 2);
}

}  // namespace
}  // namespace leveltest
