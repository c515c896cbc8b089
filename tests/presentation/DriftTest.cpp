// The menu's clouds and snow, run in process on the game's own Entry scene: they move by whole
// world pixels as game time passes, wrap round their box, and stand still when the player asks
// for reduced motion.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Settings.h"
#include "presentation/Drift.h"
#include "support/HeadlessGame.h"

namespace leveltest {
namespace {

struct DriftTest : ::testing::Test, testsupport::HeadlessGame {
  DriftTest() {
    Folder(FROSTPEAK_ASSET_DIR)
        .WithSettings(
            engine::ProjectSettings::Load(std::string(FROSTPEAK_ASSET_DIR) + "/settings.json"))
        .WithStore()
        .WithPlatform()
        .WithAudio();
    Open("Entry");
    Frames(1);
  }
  engine::Vec3 At(const std::string& path) { return Find(path).localPosition(); }
};

TEST_F(DriftTest, CloudsAndSnowMoveByWholePixelsWrapAndStandStillForReducedMotion) {
  const engine::Vec3 cloud = At("Scenery/Clouds/Cloud0"), flake = At("Scenery/Snow/Flake0");
  Seconds(5);
  const engine::Vec3 cloudLater = At("Scenery/Clouds/Cloud0");
  const engine::Vec3 flakeLater = At("Scenery/Snow/Flake0");
  EXPECT_GT(cloudLater.x, cloud.x) << "clouds drift along";
  EXPECT_EQ(cloudLater.y, cloud.y);
  EXPECT_NE(flakeLater.y, flake.y) << "snow falls";
  for (float v : {cloudLater.x, flakeLater.x, flakeLater.y})
    EXPECT_NEAR(v * 100, std::round(v * 100), 1e-3) << "on whole world pixels";

  // Everything drifting stays inside its box, however long it drifts.
  Seconds(60);
  const auto& snow = Get<game::Drift>("Scenery/Snow");
  for (engine::Object* f : Find("Scenery/Snow").children()) {
    EXPECT_LE(std::fabs(f->localPosition().x), snow.area.x / 2 + 0.01f);
    EXPECT_LE(std::fabs(f->localPosition().y), snow.area.y / 2 + 0.01f);
  }

  Get<game::Drift>("Scenery/Clouds").still = true;
  const engine::Vec3 held = At("Scenery/Clouds/Cloud0");
  Seconds(5);
  EXPECT_EQ(At("Scenery/Clouds/Cloud0").x, held.x) << "reduced motion: nothing drifts";
}

}  // namespace
}  // namespace leveltest
