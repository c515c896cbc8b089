// The interface's draw order, kept from frame to frame, follows every change of the canvases on
// the very next frame: a finger, a button's key and Enter on the focus group on top each reach
// the button drawn last, whatever changed the order since the frame before.
#include "engine/ui/CanvasOrder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/input/InputState.h"
#include "engine/render/RenderScene.h"
#include "engine/ui/CallCounter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"

namespace uitest {
namespace {

using engine::input::Key;
using engine::input::Phase;
using engine::ui::Button;
using engine::ui::Canvas;
using engine::ui::RectTransform;

class CanvasOrderTest : public rendertest::RenderScene {
 protected:
  void SetUp() override { Open("Canvases"); }

  // The button a finger going down and lifting on the middle of the screen presses, then the one
  // the F key presses, then the one Enter presses, a frame each.
  std::vector<std::string> Pressed() {
    input.touches.push_back({0, {960, 540}, Phase::Began});
    input.touches.push_back({0, {960, 540}, Phase::Ended});
    Frame();
    input.SetKeyDown(Key::F);
    Frame();
    input.SetKeyDown(Key::Enter);
    Frame();
    std::vector<std::string> out;
    std::swap(out, Get<CallCounter>("Counter").calls);
    return out;
  }
};

TEST_F(CanvasOrderTest, EveryChangeOfTheCanvasesMovesWhatIsOnTopByTheNextFrame) {
  using Calls = std::vector<std::string>;
  const struct {
    const char* change;
    std::function<void()> apply;
    Calls pressed;  // by a finger, by F, by Enter
  } steps[] = {
      {"none: the canvas made last is on top", [] {}, {"Front", "Front", "Front"}},
      {"the back canvas sorted above the front one",
       [&] { Get<Canvas>("Back").sortingOrder = 1; },
       {"Back", "Back", "Back"}},
      {"the back canvas hidden",
       [&] { Find("Back").SetActive(false); },
       {"Front", "Front", "Front"}},
      // The front button now lies last in the back canvas's tree; the back group stays on top.
      {"shown again, with the front button moved into it",
       [&] {
         Find("Back").SetActive(true);
         Find("Front/Button").SetParent(&Find("Back"));
       },
       {"Front", "Front", "Back"}},
      {"the moved button destroyed",
       [&] { world().DestroyImmediate(Find("Back/Button[1]")); },
       {"Back", "Back", "Back"}},
      // A canvas made in play, above both, with a button of its own and no focus group.
      {"a new canvas on top",
       [&] {
         engine::Object& o = world().NewObject("Late");
         world().Add<Canvas>(o).sortingOrder = 2;
         world().Add<RectTransform>(o).sizeDelta = {4000, 4000};
         Button& b = world().Add<Button>(o);
         b.keys = {"F"};
         b.onPress = {"Counter:CallCounter.Late"};
         world().Enter(o);
       },
       {"Late", "Late", "Back"}},
  };
  for (const auto& s : steps) {
    s.apply();
    EXPECT_EQ(Pressed(), s.pressed) << s.change;
  }
}

}  // namespace
}  // namespace uitest
