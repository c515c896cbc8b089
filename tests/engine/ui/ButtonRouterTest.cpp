// Touches on the interface's buttons: each finger presses, slides off and lifts on its own, the
// topmost button under a finger wins, and calls that name nothing are logged and skipped.
#include "engine/ui/ButtonRouter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/InputState.h"
#include "engine/render/NullScreen.h"
#include "engine/render/RenderScene.h"
#include "engine/render/ScreenLayout.h"
#include "engine/ui/CallCounter.h"
#include "engine/ui/Widgets.h"

namespace uitest {
namespace {

using engine::input::Phase;
using engine::ui::Button;
using engine::ui::RouterOf;
using Calls = std::vector<std::string>;

struct T {
  int finger;
  float x, y;
  Phase phase;
};

class ButtonRouterTest : public rendertest::RenderScene {
 protected:
  void SetUp() override { Open("Buttons"); }

  // One frame whose touches are `touches`, routed before the engine's frame as the app does.
  void Touch(std::initializer_list<T> touches) {
    engine::input::InputState input;
    for (const T& t : touches) input.touches.push_back({t.finger, {t.x, t.y}, t.phase});
    engine::ui::RouteTouches(world(), input);
    Frame();
  }
  // The calls since the last look.
  Calls Took() {
    Calls out;
    std::swap(out, Get<CallCounter>("Counter").calls);
    return out;
  }
  int Held(const char* button) { return Get<Button>(std::string("HUD/") + button).held; }
};

TEST_F(ButtonRouterTest, FingersOnDifferentButtonsPressAndReleaseIndependently) {
  Touch({{0, 100, 100, Phase::Began}});
  EXPECT_EQ(Took(), (Calls{"LeftDown"}));

  // A direction stays held while jump is tapped with a second finger.
  Touch({{1, 1700, 100, Phase::Began}});
  EXPECT_EQ(Took(), (Calls{"JumpDown"}));
  EXPECT_EQ(Held("Left"), 1);
  EXPECT_EQ(Held("Jump"), 1);
  Touch({{1, 1700, 120, Phase::Moved}, {1, 1700, 120, Phase::Ended}});
  EXPECT_EQ(Took(), (Calls{"JumpUp", "JumpClick"}));
  EXPECT_EQ(Held("Jump"), 0);
  EXPECT_EQ(Held("Left"), 1);

  // Moving within the button keeps it held; sliding off releases it without a click.
  Touch({{0, 150, 150, Phase::Moved}});
  EXPECT_EQ(Took(), Calls{});
  Touch({{0, 150, 600, Phase::Moved}});
  EXPECT_EQ(Took(), (Calls{"LeftUp"}));
  EXPECT_EQ(Held("Left"), 0);
  // Coming back does not press it again, and lifting afterwards is nobody's business.
  Touch({{0, 150, 150, Phase::Moved}, {0, 150, 150, Phase::Ended}});
  EXPECT_EQ(Took(), Calls{});

  // Two fingers going down in one frame, lifting in the other order.
  Touch({{3, 50, 50, Phase::Began}, {4, 1900, 10, Phase::Began}});
  EXPECT_EQ(Took(), (Calls{"LeftDown", "JumpDown"}));
  Touch({{4, 1900, 10, Phase::Ended}});
  Touch({{3, 50, 50, Phase::Ended}});
  EXPECT_EQ(Took(), (Calls{"JumpUp", "JumpClick", "LeftUp", "LeftClick"}));
  EXPECT_EQ(Held("Left"), 0);
  EXPECT_EQ(Held("Jump"), 0);
}

TEST_F(ButtonRouterTest, TwoFingersOnOneButtonHoldItUntilBothLeave) {
  Touch({{0, 50, 50, Phase::Began}, {1, 60, 60, Phase::Began}});
  EXPECT_EQ(Held("Left"), 2);
  Touch({{0, 50, 50, Phase::Ended}});
  EXPECT_EQ(Held("Left"), 1);
  // The picture stays pressed while any finger holds the button.
  EXPECT_EQ(Draw().ui[0].image->Reference(), "things/steel");
  Touch({{1, 60, 60, Phase::Ended}});
  EXPECT_EQ(Held("Left"), 0);
  EXPECT_EQ(Draw().ui[0].image->Reference(), "things/brick");
}

TEST_F(ButtonRouterTest, TheTopmostUsableButtonTakesTheTouch) {
  // "Over" is drawn after "Left" and covers its upper-right corner.
  Touch({{0, 250, 250, Phase::Began}});
  EXPECT_EQ(Held("Over"), 1);
  EXPECT_EQ(Held("Left"), 0);
  Touch({{0, 250, 250, Phase::Ended}});

  // A button that cannot be used, or is hidden, lets the touch through to what lies below.
  Get<Button>("HUD/Over").interactable = false;
  Took();
  Touch({{0, 250, 250, Phase::Began}, {0, 250, 250, Phase::Ended}});
  EXPECT_EQ(Took(), (Calls{"LeftDown", "LeftUp", "LeftClick"}));
  Find("HUD/Left").SetActive(false);
  Touch({{0, 250, 250, Phase::Began}, {0, 250, 250, Phase::Ended}});
  EXPECT_EQ(Took(), Calls{});
  Touch({{0, 1000, 1000, Phase::Began}, {0, 1000, 1000, Phase::Ended}});
  EXPECT_EQ(Took(), Calls{});
}

// A button's touch area may be larger than its picture, and moved off its centre, so a small
// picture takes a fingertip and its neighbour's area can lie edge to edge with it.
TEST_F(ButtonRouterTest, AFingerFindsAButtonAnywhereInItsTouchArea) {
  Find("HUD/Over").SetActive(false);
  Button& left = Get<Button>("HUD/Left");  // its picture: 0..300 both ways
  left.touchSize = {200, 500};             // narrower than the picture: that way it keeps its own
  left.touchShift = {0, 50};               // area: x 0..300, y -50..450
  const engine::Rect area = engine::ui::TouchRect(world(), Find("HUD/Left"));
  EXPECT_EQ(area, (engine::Rect{0, -50, 300, 500}));
  Touch({{0, 150, 440, Phase::Began}, {0, 150, 440, Phase::Ended}});
  EXPECT_EQ(Took(), (Calls{"LeftDown", "LeftUp", "LeftClick"}));
  // Sliding past the area's edge lets go, as past a picture's.
  Touch({{0, 150, 440, Phase::Began}});
  Touch({{0, 150, 460, Phase::Moved}});
  EXPECT_EQ(Took(), (Calls{"LeftDown", "LeftUp"}));
  Touch({{0, 310, 100, Phase::Began}, {0, 310, 100, Phase::Ended}});
  EXPECT_EQ(Took(), Calls{});
}

TEST_F(ButtonRouterTest, AKeysTapCallsWhatAFingersTapCallsAndLeavesFingersAlone) {
  Touch({{0, 100, 100, Phase::Began}, {0, 100, 100, Phase::Ended}});
  const Calls byFinger = Took();
  // A finger holds Jump while a key taps Left: neither disturbs the other.
  Touch({{2, 1700, 100, Phase::Began}});
  Took();
  RouterOf(world()).Tap(world(), Find("HUD/Left"));
  EXPECT_EQ(Took(), byFinger);
  EXPECT_EQ(Held("Left"), 0);
  EXPECT_EQ(Held("Jump"), 1);
}

TEST_F(ButtonRouterTest, AButtonHiddenWhileHeldIsLetGoQuietly) {
  Touch({{0, 100, 100, Phase::Began}});
  Took();
  Find("HUD/Left").SetActive(false);
  Touch({{0, 100, 100, Phase::Ended}});
  EXPECT_EQ(Took(), Calls{});
  EXPECT_EQ(Held("Left"), 0);
}

TEST_F(ButtonRouterTest, ButtonsAnchoredToTheSidesAreDrawnAndTouchedAtThoseSidesOnAnyScreen) {
  const engine::Vec2 outputs[] = {{1024, 768}, {1920, 1080}, {2340, 1080}, {800, 1200}};
  for (const engine::Vec2 output : outputs) {
    const std::string name = std::to_string(int(output.x)) + "x" + std::to_string(int(output.y));
    display.outputSize = output;
    const engine::render::NullScreen screen(output);

    // "Left" is drawn into the bottom-left corner of the window and "Jump" into the bottom-right.
    const engine::render::DrawList list = Draw();
    const auto fit = engine::render::FitCanvas(output);
    const auto left = engine::render::CanvasToOutput(list.ui[0].rect, fit, output);
    const auto jump = engine::render::CanvasToOutput(list.ui[1].rect, fit, output);
    EXPECT_NEAR(left.x, 0, 1e-3f) << name;
    EXPECT_NEAR(left.y + left.h, output.y, 1e-3f) << name;
    EXPECT_NEAR(jump.x + jump.w, output.x, 1e-2f) << name;
    EXPECT_NEAR(jump.y + jump.h, output.y, 1e-3f) << name;

    // Touches in the window's corners, carried onto the canvas as the app does, press them.
    const engine::Vec2 bottomLeft = screen.WindowToCanvas({1, output.y - 1});
    const engine::Vec2 bottomRight = screen.WindowToCanvas({output.x - 1, output.y - 1});
    Touch({{0, bottomLeft.x, bottomLeft.y, Phase::Began},
           {1, bottomRight.x, bottomRight.y, Phase::Began}});
    Touch({{0, bottomLeft.x, bottomLeft.y, Phase::Ended},
           {1, bottomRight.x, bottomRight.y, Phase::Ended}});
    EXPECT_EQ(Took(), (Calls{"LeftDown", "JumpDown", "LeftUp", "LeftClick", "JumpUp", "JumpClick"}))
        << name;
  }
}

TEST_F(ButtonRouterTest, CallsThatNameNothingAreLoggedOnceEachAndSkipped) {
  Touch({{0, 250, 250, Phase::Began}});
  EXPECT_EQ(Took(), (Calls{"OverDown"}));
  const std::vector<std::string> expected = {
      "button call \"Nowhere:CallCounter.OverDown\": no object \"Nowhere\"",
      "button call \"Counter:Missing.OverDown\": \"Counter\" has no Missing",
      "button call \"Main Camera:Camera.OverDown\": Camera takes no operations",
      "button call \"Counter:CallCounter.Unknown\": CallCounter has no operation Unknown",
      "button call \"no call at all\": expected \"<object path>:<Kind>.<Operation>\"",
      "button call \"Counter[x]:CallCounter.OverDown\": no object \"Counter[x]\""};
  EXPECT_EQ(log.Lines(), expected);
}

}  // namespace
}  // namespace uitest
