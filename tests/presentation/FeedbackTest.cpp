// What the eye is shown of the climber's deeds on the shipped level 1: dust where it lands, the
// points rising above the brick it breaks, and a shake of the picture (never of the camera) when
// it is caught, still for a player who asks for reduced motion.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Display.h"
#include "engine/core/KindList.h"
#include "engine/core/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Effects.h"
#include "engine/render/Presentation.h"
#include "flow/PlayerPrefs.h"
#include "levels/ShippedLevel.h"
#include "player/Player.h"
#include "presentation/CanvasManager.h"
#include "presentation/Drift.h"
#include "presentation/Feedback.h"
#include "presentation/MotionSwitch.h"
#include "support/RunProgram.h"

namespace leveltest {
namespace {

using engine::render::Effects;

std::string PrefsText(ShippedLevel& g) {
  return testsupport::ReadAll(game::PlayerPrefs::Path(g.platform->DataDir()));
}

int Count(const Effects& e, const std::string& prefix) {
  int n = 0;
  for (const auto& s : e.sprites) n += s.sprite.rfind(prefix, 0) == 0;
  return n;
}

TEST(Feedback, DustAtALandingAndPointsRiseAboveTheBrick) {
  ShippedLevel g("1", "level1-climb.txt");
  const game::Player& p = g.Get<game::Player>("Climber");
  const Effects& fx = g.Get<Effects>("Feedback");
  ASSERT_GT(g.FramesUntil([&] { return p.brickCount == 1; }, 60), 0);
  // "+10" in the font's glyphs, each ringed by four darker copies, over the climber's head.
  EXPECT_EQ(Count(fx, "font/g"), 3 * 5);
  float lowest = 10;
  for (const auto& s : fx.sprites) lowest = std::min(lowest, s.position.y);
  EXPECT_GT(lowest, p.collider->Bounds().MaxY());
  EXPECT_EQ(Count(fx, "signs/Dust"), 0);

  // Back on the floor after the jump: a puff each way at the feet.
  ASSERT_GT(g.FramesUntil([&] { return p.grounded; }, 60), 0);
  ASSERT_EQ(Count(fx, "signs/Dust"), 2);
  EXPECT_NEAR(fx.sprites.front().position.y, p.collider->Bounds().MinY(), 0.01f);
  g.Seconds(0.35f);
  EXPECT_EQ(Count(fx, "signs/Dust"), 0) << "the dust settles";
  g.Frames(95 - static_cast<int>(g.engine->frameCount()));
  EXPECT_EQ(Count(fx, "font/g"), 0) << "the points have faded";
}

// Level 3's low route bird knocked down by the hammer (frame 185): a star at the hammer, and the
// bird's 800 points rising from there.
TEST(Feedback, AHammerBlowFlashesWhereItLandsAndPaysThere) {
  ShippedLevel g("3", "level3-mend-and-bird.txt");
  const game::Player& p = g.Get<game::Player>("Climber");
  const Effects& fx = g.Get<Effects>("Feedback");
  ASSERT_GT(g.FramesUntil([&] { return game::CanvasManager::score >= 800; }, 300), 0);
  ASSERT_EQ(Count(fx, "signs/HitFlash"), 1);
  const engine::Vec2 star = fx.sprites[0].position;
  const engine::Rect hammer = p.hammerCol->Bounds();
  EXPECT_NEAR(star.x, hammer.Center().x, 1e-4f);
  EXPECT_NEAR(star.y, hammer.Center().y, 1e-4f);
  EXPECT_EQ(Count(fx, "font/g"), 5 * 4) << "+800";
  g.Seconds(0.2f);
  EXPECT_EQ(Count(fx, "signs/HitFlash"), 0) << "the star is short";
}

// The first try lost on level 1: the picture shakes and the camera the game reads does not.
TEST(Feedback, ADeathShakesThePictureNotTheCameraUnlessMotionIsReduced) {
  std::vector<engine::Vec2> cameras;
  for (const bool reduced : {false, true}) {
    ShippedLevel g("1", "level1-two-falls.txt");
    if (reduced) g.Frame(), g.Get<game::MotionSwitch>("Canvas/PausePanel/MotionButton").Toggle();
    const game::Player& p = g.Get<game::Player>("Climber");
    const Effects& fx = g.Get<Effects>("Feedback");
    ASSERT_GT(g.FramesUntil([&] { return p.isDamaged; }, 400), 0);
    g.Frames(3);
    const auto* camera = engine::render::Camera::Main(g.world());
    const engine::Vec2 seen = camera->object().Position().xy();
    const auto list = engine::render::BuildDrawList(g.world(), *g.sprites, 0);
    const engine::Vec2 drawn = list.camera.center;
    cameras.push_back(seen);
    if (reduced) {
      EXPECT_EQ(drawn.x, seen.x);
      EXPECT_EQ(drawn.y, seen.y);
      EXPECT_NE(PrefsText(g).find("\"reducedMotion\":true"), std::string::npos);
      // The scenery's drift stands still with it.
      for (const game::Drift* d : engine::KindList<game::Drift>::Of(g.world()))
        EXPECT_TRUE(d->still);
    } else {
      EXPECT_GT(std::abs(drawn.x - seen.x) + std::abs(drawn.y - seen.y), 0.002f);
      EXPECT_LE(std::abs(drawn.x - seen.x), fx.nudge.x == 0 ? 0 : 0.021f);
    }
    g.Seconds(0.5f);
    EXPECT_EQ(fx.nudge.x, 0) << "still again";
  }
  // The camera the game reads stood in the same place, shaken or not.
  EXPECT_EQ(cameras[0].x, cameras[1].x);
  EXPECT_EQ(cameras[0].y, cameras[1].y);
}

// The browser's prefers-reduced-motion reaches the game as --reduced-motion; the player's switch,
// once used, has the last word.
TEST(Feedback, TheSystemsWishForLessMotionHoldsUntilTheSwitchSaysOtherwise) {
  const std::string dir = testsupport::FreshDir("reduced_motion");
  auto reduced = [&](std::vector<std::string> extra) {
    std::vector<std::string> args = {"--headless", "--frames",   "2", "--scene", "1", "--seed",
                                     "1",          "--data-dir", dir, "--dump",  "-"};
    args.insert(args.end(), extra.begin(), extra.end());
    const auto run = testsupport::RunProgram(FROSTPEAK_BINARY, args);
    EXPECT_EQ(run.status, 0) << run.err;
    return run.out.find("\"reducedMotion\": true") != std::string::npos;
  };
  EXPECT_FALSE(reduced({}));
  EXPECT_TRUE(reduced({"--reduced-motion"}));
  std::ofstream(dir + "/prefs.json") << "{\"learned\":[],\"reducedMotion\":false}\n";
  EXPECT_FALSE(reduced({"--reduced-motion"}));
}

}  // namespace
}  // namespace leveltest
