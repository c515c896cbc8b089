// A touch button whose picture is a child shows its pressed look on that child while held.
#include <gtest/gtest.h>

#include "engine/input/InputState.h"
#include "engine/render/RenderScene.h"
#include "engine/ui/ButtonRouter.h"

namespace uitest {
namespace {

class ButtonPictureTest : public rendertest::RenderScene {
 protected:
  void SetUp() override { Open("ButtonPicture"); }
  void Touch(engine::input::Phase phase) {
    engine::input::InputState input;
    input.touches.push_back({0, {200, 200}, phase});
    engine::ui::RouteTouches(world(), input);
    Frame();
  }
  std::string Shown() {
    for (const auto& u : Draw().ui)
      if (u.image) return u.image->name;
    return "";
  }
};

TEST_F(ButtonPictureTest, ThePictureChildShowsThePressedSpriteWhileAFingerHoldsTheArea) {
  Frame();
  EXPECT_EQ(Shown(), "brick");
  Touch(engine::input::Phase::Began);
  EXPECT_EQ(Shown(), "steel");
  Touch(engine::input::Phase::Ended);
  EXPECT_EQ(Shown(), "brick");
}

}  // namespace
}  // namespace uitest
