// The built-in advertisement's close button sits in the top-right corner of whatever canvas the
// screen's shape gives, so a touch there closes the advertisement on any screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/ads/AdSystem.h"
#include "engine/core/Display.h"
#include "engine/core/Engine.h"
#include "engine/core/Settings.h"
#include "engine/input/InputState.h"

namespace engine::ads {
namespace {

class AdCloseButtonTest : public ::testing::Test {
 protected:
  AdCloseButtonTest() {
    settings.interstitialAdUnit = "ca-app-pub-0000000000000000/0000000001";
    settings.rewardedAdUnit = "ca-app-pub-0000000000000000/0000000002";
    ads = std::make_unique<AdSystem>(settings, nullptr, nullptr);
    Services s;
    s.display = &display;
    s.ads = &ads->service();
    engine = std::make_unique<Engine>(s, "");
    ads->Install(*engine);
  }

  // Loads an interstitial and puts it on screen.
  void ShowAd() {
    ads->service().LoadInterstitial(
        settings.interstitialAdUnit, ads->service().BuildRequest(),
        [this](std::shared_ptr<InterstitialAd> ad, auto) { shown = ad; });
    clock += 1;  // past the load delay; the service's clock only goes forward
    ads->local().Advance(clock);
    ads->dispatch().Drain();
    ASSERT_TRUE(shown);
    shown->Show();
    ASSERT_TRUE(ads->Overlay().active);
  }
  // A finger goes down at `at` on the canvas while the advertisement is up.
  void TouchAt(Vec2 at) {
    input::InputState in;
    in.touches.push_back({0, at, input::Phase::Began});
    ads->HandleInput(in);
  }

  ProjectSettings settings;
  Display display;
  std::unique_ptr<AdSystem> ads;
  std::unique_ptr<Engine> engine;
  std::shared_ptr<InterstitialAd> shown;
  double clock = 0;
};

TEST_F(AdCloseButtonTest, ATouchInTheTopRightCornerClosesTheAdOnEveryScreenShape) {
  // The canvas is scaled with the world: taller than 1080 on a screen narrower than 16:9.
  const struct {
    Vec2 output, canvas;
  } cases[] = {
      {{1024, 768}, {1920, 1440}}, {{1920, 1080}, {1920, 1080}}, {{2340, 1080}, {2340, 1080}}};
  for (const auto& c : cases) {
    const std::string name =
        std::to_string(int(c.output.x)) + "x" + std::to_string(int(c.output.y));
    display.outputSize = c.output;
    ShowAd();
    const Rect close = AdCloseButton(display.CanvasSize());
    EXPECT_NEAR(close.MaxX(), c.canvas.x - 40, 1e-3f) << name;
    EXPECT_NEAR(close.MaxY(), c.canvas.y - 40, 1e-3f) << name;
    // Just left of the button the advertisement stays; on it, it goes.
    TouchAt({close.x - 5, close.Center().y});
    EXPECT_TRUE(ads->Overlay().active) << name;
    TouchAt({c.canvas.x - 100, c.canvas.y - 100});
    EXPECT_FALSE(ads->Overlay().active) << name;
  }
}

}  // namespace
}  // namespace engine::ads
