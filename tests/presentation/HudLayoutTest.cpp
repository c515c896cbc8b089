// Level 1's HUD as it is drawn on screens of several shapes, run in process on the game's assets:
// the labels and the marks of tries stay clear of the play field's left wall, the labels over
// the play field are outlined, and the panels' buttons are a finger tall.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Settings.h"
#include "engine/render/Camera.h"
#include "engine/render/Presentation.h"
#include "engine/render/ScreenLayout.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteSheet.h"
#include "engine/ui/RectTransform.h"
#include "support/HeadlessGame.h"

namespace leveltest {
namespace {

using engine::Rect;
using engine::Vec2;

struct HudLayout : ::testing::Test, testsupport::HeadlessGame {
  HudLayout() {
    Folder(FROSTPEAK_ASSET_DIR)
        .WithSettings(
            engine::ProjectSettings::Load(std::string(FROSTPEAK_ASSET_DIR) + "/settings.json"))
        .WithStore()
        .WithPlatform()
        .WithAudio();
    Open("1");
    Frames(2);
  }
  Rect CanvasRect(const std::string& path) {
    return Get<engine::ui::RectTransform>(path).CanvasRect(display.CanvasSize());
  }
};

TEST_F(HudLayout, LabelsAndMarksOfTriesStayClearOfTheLeftWallOnEveryShape) {
  const engine::render::Camera& camera = *engine::render::Camera::Main(world());
  const Rect view = camera.ViewRect();
  // The wall is the camera's left border, a sprite centred on its object.
  const auto& border = Get<engine::render::SpriteRenderer>("LeftBorder");
  const engine::render::SpriteFrame* frame = sprites->FindFrame(border.sprite.path);
  ASSERT_NE(frame, nullptr);
  const float wallRight = border.object().Position().x + frame->SizeInUnits().x / 2;

  const struct {
    const char* shape;
    Vec2 output;
  } screens[] = {{"4:3", {1440, 1080}}, {"4:3", {1024, 768}},     {"16:9", {1920, 1080}},
                 {"16:9", {1280, 720}}, {"19.5:9", {2340, 1080}}, {"19.5:9", {1560, 720}}};
  for (const auto& s : screens) {
    display.outputSize = s.output;
    const std::string name = std::string(s.shape) + " " + std::to_string(int(s.output.x)) + "x" +
                             std::to_string(int(s.output.y));
    const Rect world = engine::render::WorldOnCanvas(s.output, display.CanvasSize());
    const float wall = world.x + (wallRight - view.x) / view.w * world.w;
    for (const char* path :
         {"Canvas/LevelText", "Canvas/Lives/Life0", "Canvas/Lives/Life1", "Canvas/Score"}) {
      const Rect r = CanvasRect(path);
      EXPECT_GT(r.x, wall) << name << " " << path;
      // On the play field, under its top edge.
      EXPECT_LE(r.y + r.h, world.y + world.h) << name << " " << path;
    }
  }
}

TEST_F(HudLayout, TheMountainLabelIsDrawnInItsOutlineFirst) {
  const engine::render::DrawList list = engine::render::BuildDrawList(world(), *sprites, 0);
  std::vector<engine::render::UiDraw> label;
  for (const auto& d : list.ui)
    if (d.text == "MOUNTAIN 1") label.push_back(d);
  ASSERT_EQ(label.size(), 9u);
  // One font pixel (56 units a line of 8 pixels) to each side and corner, then the text itself.
  const Rect at = label.back().rect;
  EXPECT_EQ(label.back().color.r, 1.0f);
  int around = 0;
  for (size_t i = 0; i + 1 < label.size(); ++i) {
    EXPECT_LT(label[i].color.r, 0.2f);
    const float dx = label[i].rect.x - at.x, dy = label[i].rect.y - at.y;
    EXPECT_TRUE((dx == 0 || std::abs(dx) == 7) && (dy == 0 || std::abs(dy) == 7))
        << dx << "," << dy;
    around += dx != 0 || dy != 0;
  }
  EXPECT_EQ(around, 8);
}

TEST_F(HudLayout, ThePausePanelsAndTheGameOverPanelsButtonsAreAFingerTall) {
  // At least 96 of the canvas's 1080 units.
  for (const char* b : {"ResumeButton", "SoundButton", "ExitButton"})
    EXPECT_GE(CanvasRect(std::string("Canvas/PausePanel/") + b).h, 96) << b;
  Open("LevelEndScene");
  Frame();
  for (const char* b : {"WatchButton", "BackButton"})
    EXPECT_GE(CanvasRect(std::string("Canvas/WatchAd/") + b).h, 96) << b;
}

}  // namespace
}  // namespace leveltest
