// The menu's clouds and snow, run in process on the game's own Entry scene: they move by whole
// world pixels as game time passes, wrap round their box, and stand still when the player asks
// for reduced motion. A window resting between their moves wakes for each: the game tells when
// the next one is, and nothing moves before it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/Systems.h"
#include "engine/core/Settings.h"
#include "presentation/Drift.h"
#include "support/HeadlessGame.h"

namespace leveltest {
namespace {

struct DriftTest : ::testing::Test, testsupport::HeadlessGame {
  DriftTest() {
    AsShipped(FROSTPEAK_ASSET_DIR);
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

TEST_F(DriftTest, TheNextMoveIsKnownAndNothingMovesBeforeIt) {
  auto places = [&] {
    std::vector<engine::Vec3> all;
    for (const char* layer : {"Scenery/Snow", "Scenery/Clouds"})
      for (engine::Object* o : Find(layer).children()) all.push_back(o->localPosition());
    return all;
  };
  Seconds(1);
  for (int move = 0; move < 20; ++move) {
    const double due = app::SecondsToDriftMove(*engine);
    ASSERT_GT(due, 0);
    ASSERT_LE(due, 0.1 + 0.002) << "ten moves a second";
    const std::vector<engine::Vec3> before = places();
    int frames = 0;
    while (places() == before && frames < 60) {
      Frames(1);
      ++frames;
    }
    EXPECT_LT((frames - 1) / 60.0, due) << "the move came after the frame that was due";
    EXPECT_GE(frames / 60.0, due - 0.002) << "a piece moved before its move was due";
  }

  Get<game::Drift>("Scenery/Clouds").still = true;
  Get<game::Drift>("Scenery/Snow").still = true;
  EXPECT_TRUE(std::isinf(app::SecondsToDriftMove(*engine)))
      << "reduced motion: no move to wait for";
}

}  // namespace
}  // namespace leveltest
