// The tally after each mountain, run in process on the game's own scenes: its sky and ridges are
// those of the level just played, so a change to a level's look that the tally's table misses
// shows here.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Settings.h"
#include "engine/render/Camera.h"
#include "engine/render/SkyGradient.h"
#include "engine/render/SpriteRenderer.h"
#include "support/HeadlessGame.h"

namespace flowtest {
namespace {

struct Look {
  engine::Color bottom, top;
  std::string far, near;
};

struct TallyScenery : ::testing::Test, testsupport::HeadlessGame {
  TallyScenery() { AsShipped(FROSTPEAK_ASSET_DIR); }
  Look Seen(const std::string& far, const std::string& near) {
    return {Get<engine::render::Camera>("Main Camera").background,
            Get<engine::render::SkyGradient>("Main Camera").top,
            Get<engine::render::SpriteRenderer>(far).sprite.path,
            Get<engine::render::SpriteRenderer>(near).sprite.path};
  }
};

std::string Describe(const engine::Color& c) {
  return std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b);
}

TEST_F(TallyScenery, TheTallyHasTheSkyAndRidgesOfTheMountainJustPlayed) {
  for (const std::string level : {"1", "2", "3", "4", "5", "6", "7", "8", "31"}) {
    Open(level);
    Frames(2);
    const Look played = Seen("Scenery/FarRidges/Ridge0", "Backdrop/Mountains0");
    engine->LoadScene("LevelEndScene");
    Frames(2);
    ASSERT_EQ(Scene(), "LevelEndScene");
    for (const char* far : {"Backdrop/Ridge0", "Backdrop/Ridge1", "Backdrop/Ridge2"})
      for (const char* near :
           {"Backdrop/Mountains0", "Backdrop/Mountains2", "Backdrop/Mountains4"}) {
        const Look tally = Seen(far, near);
        EXPECT_EQ(Describe(tally.bottom), Describe(played.bottom)) << "after level " << level;
        EXPECT_EQ(Describe(tally.top), Describe(played.top)) << "after level " << level;
        EXPECT_EQ(tally.far, played.far) << "after level " << level << ", " << far;
        EXPECT_EQ(tally.near, played.near) << "after level " << level << ", " << near;
      }
  }
}

// Opened after the menu, or by itself, it has the first mountain's look, as it was made.
TEST_F(TallyScenery, AfterAnyOtherSceneTheTallyKeepsTheFirstMountainsLook) {
  Open("1");
  Frames(2);
  const Look first = Seen("Scenery/FarRidges/Ridge0", "Backdrop/Mountains0");
  Open("Entry");
  Frames(2);
  engine->LoadScene("LevelEndScene");
  Frames(2);
  const Look afterMenu = Seen("Backdrop/Ridge0", "Backdrop/Mountains0");
  Open("LevelEndScene");
  Frames(2);
  const Look alone = Seen("Backdrop/Ridge0", "Backdrop/Mountains0");
  for (const Look& tally : {afterMenu, alone}) {
    EXPECT_EQ(Describe(tally.bottom), Describe(first.bottom));
    EXPECT_EQ(Describe(tally.top), Describe(first.top));
    EXPECT_EQ(tally.far, first.far);
    EXPECT_EQ(tally.near, first.near);
  }
}

}  // namespace
}  // namespace flowtest
