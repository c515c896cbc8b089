// Level 1's HUD as it is drawn on screens of several shapes, run in process on the game's assets:
// the labels, the timer, the floors' signs and the touch buttons keep clear of each other at
// every view the climb stops at, the labels and the marks of tries stay clear of the play field's
// left wall, the labels over the play field are outlined, and the panels' buttons are a finger
// tall.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "app/NoticeDraw.h"
#include "app/StartFloor.h"
#include "engine/core/Settings.h"
#include "engine/render/Camera.h"
#include "engine/render/Presentation.h"
#include "engine/render/ScreenLayout.h"
#include "engine/render/SpriteGeometry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteSheet.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/ButtonRouter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "support/HeadlessGame.h"

namespace leveltest {
namespace {

using engine::Rect;
using engine::Vec2;

struct HudLayout : ::testing::Test, testsupport::HeadlessGame {
  HudLayout() {
    AsShipped(FROSTPEAK_ASSET_DIR);
    Open("1");
    Frames(2);
  }
  // Where a world rectangle is drawn, on the canvas.
  Rect OnCanvas(const Rect& r) {
    const Rect view = engine::render::Camera::Main(world())->ViewRect();
    const Rect place = engine::render::WorldOnCanvas(display.outputSize, display.CanvasSize());
    const float s = place.w / view.w;
    return {place.x + (r.x - view.x) * s, place.y + (r.y - view.y) * s, r.w * s, r.h * s};
  }
  // The sprite as drawn, on the canvas.
  Rect SpriteOnCanvas(const engine::Object& o) {
    const auto& r = *o.Get<engine::render::SpriteRenderer>();
    const engine::render::SpriteFrame* frame = sprites->FindFrame(r.sprite.path);
    EXPECT_NE(frame, nullptr) << o.name();
    if (!frame) return {};
    const engine::Affine placement = o.LocalToWorld();
    return OnCanvas(engine::render::WorldBounds(*frame, placement.Apply({0, 0, 0}).xy(),
                                                placement.LossyScale().xy()));
  }
  // What a label covers: its letters, and its plate where it has one.
  Rect LabelOnCanvas(const std::string& path) {
    const auto& label = Get<engine::ui::TextLabel>(path);
    const engine::render::SpriteSheet* font = sprites->FindSheet("font");
    EXPECT_NE(font, nullptr);
    const Rect rect = CanvasRect(path);
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    auto add = [&](const Rect& r) {
      x0 = std::min(x0, r.x);
      y0 = std::min(y0, r.y);
      x1 = std::max(x1, r.MaxX());
      y1 = std::max(y1, r.MaxY());
    };
    using Align = engine::ui::TextLabel::Align;
    const auto alignment = label.alignment == Align::Left ? engine::render::TextAlignment::Left
                           : label.alignment == Align::Right
                               ? engine::render::TextAlignment::Right
                               : engine::render::TextAlignment::Center;
    for (const auto& g :
         engine::render::LayoutText(*font, label.text, label.fontSize, rect, alignment))
      add(g.rect);
    if (const auto* plate = label.object().Get<engine::ui::Image>(); plate && plate->enabled)
      add(rect);
    return x1 > x0 ? Rect{x0, y0, x1 - x0, y1 - y0} : Rect{};
  }
};

bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.MaxX() && b.x < a.MaxX() && a.y < b.MaxY() && b.y < a.MaxY();
}

std::string Describe(const Rect& r) {
  return "(" + std::to_string(int(r.x)) + ", " + std::to_string(int(r.y)) + ", " +
         std::to_string(int(r.w)) + " x " + std::to_string(int(r.h)) + ")";
}

// Phones at their CSS size and at 2x and 3x, a desktop, a tablet, a wide desktop.
const Vec2 kScreens[] = {{844, 390},   {1688, 780}, {1920, 1080},
                         {2532, 1170}, {1024, 768}, {2560, 1080}};

// At the level's start and at every view the climb stops at (the camera's floor lines, and the
// bonus stage), on every screen: the labels (the mountain's, the score and the marks of tries)
// overlap neither each other, the timer nor a floor's sign; the touch buttons' pictures and the
// pause button lie on the screen and cover no sign and no label.
TEST_F(HudLayout, LabelsSignsTimerAndButtonsKeepClearOfEachOtherOnEveryScreen) {
  for (const std::string floor : {"1", "3", "4", "5", "6", "7", "8", "bonus"}) {
    Open("1");
    app::PlaceOnStartFloor(world(), floor);
    Frames(2);
    for (const Vec2 output : kScreens) {
      display.outputSize = output;
      const std::string name = "floor " + floor + " at " + std::to_string(int(output.x)) + "x" +
                               std::to_string(int(output.y));
      const Vec2 canvas = display.CanvasSize();
      struct Named {
        std::string what;
        Rect at;
      };
      const std::vector<Named> labels = {{"mountain label", LabelOnCanvas("Canvas/LevelText")},
                                         {"score", LabelOnCanvas("Canvas/Score")},
                                         {"first mark", CanvasRect("Canvas/Lives/Life0")},
                                         {"second mark", CanvasRect("Canvas/Lives/Life1")}};
      const Named timer{"timer", SpriteOnCanvas(Find("Main Camera/TimerPlate"))};
      std::vector<Named> signs;
      const Rect screen{0, 0, canvas.x, canvas.y};
      for (engine::Object* f : Find("Caves").children()) {
        engine::Object* plate = f->FindChild("Plate");
        if (!plate || !f->ActiveInHierarchy()) continue;
        const Rect at = SpriteOnCanvas(*plate);
        if (Overlap(at, screen)) signs.push_back({"sign " + f->name(), at});
      }
      std::vector<Named> buttons;
      for (const char* b : {"LeftButton", "RightButton", "JumpButton", "HitButton"})
        buttons.push_back({b, CanvasRect(std::string("Canvas/") + b + "/Picture")});
      buttons.push_back({"PauseButton", CanvasRect("Canvas/PauseButton")});

      auto clear = [&](const Named& a, const Named& b) {
        EXPECT_FALSE(Overlap(a.at, b.at)) << name << ": " << a.what << " " << Describe(a.at)
                                          << " overlaps " << b.what << " " << Describe(b.at);
      };
      for (size_t i = 0; i < labels.size(); ++i) {
        for (size_t k = i + 1; k < labels.size(); ++k) clear(labels[i], labels[k]);
        clear(labels[i], timer);
        for (const Named& sign : signs) clear(labels[i], sign);
      }
      for (const Named& b : buttons) {
        EXPECT_GE(b.at.x, 0) << name << ": " << b.what;
        EXPECT_GE(b.at.y, 0) << name << ": " << b.what;
        EXPECT_LE(b.at.MaxX(), canvas.x) << name << ": " << b.what;
        EXPECT_LE(b.at.MaxY(), canvas.y) << name << ": " << b.what;
        for (const Named& sign : signs) clear(b, sign);
        for (const Named& label : labels) clear(b, label);
        clear(b, timer);
      }
    }
  }
}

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

// The game-over panel on every screen: its two buttons lie on it side by side, each touched around
// its own picture (the areas edge to edge, neither reaching past the panel nor over the other),
// and the panel ends under them with no room left for another row of buttons.
TEST_F(HudLayout, TheGameOverPanelFitsItsRowOfButtons) {
  Open("LevelEndScene");
  Frame();
  for (const Vec2 output : kScreens) {
    display.outputSize = output;
    const std::string name = std::to_string(int(output.x)) + "x" + std::to_string(int(output.y));
    const Vec2 canvas = display.CanvasSize();
    const Rect panel = CanvasRect("Canvas/WatchAd/Frame");
    EXPECT_GE(panel.x, 0) << name;
    EXPECT_GE(panel.y, 0) << name;
    EXPECT_LE(panel.MaxX(), canvas.x) << name;
    EXPECT_LE(panel.MaxY(), canvas.y) << name;
    const Rect watch = CanvasRect("Canvas/WatchAd/WatchButton");
    const Rect back = CanvasRect("Canvas/WatchAd/BackButton");
    const Rect watchTouch = engine::ui::TouchRect(world(), Find("Canvas/WatchAd/WatchButton"));
    const Rect backTouch = engine::ui::TouchRect(world(), Find("Canvas/WatchAd/BackButton"));
    for (const auto& [what, picture, touch] :
         {std::tuple{"WATCH AD", watch, watchTouch}, std::tuple{"GO BACK", back, backTouch}}) {
      EXPECT_NEAR(touch.Center().x, picture.Center().x, 0.5f) << name << ": " << what;
      EXPECT_NEAR(touch.Center().y, picture.Center().y, 0.5f) << name << ": " << what;
      EXPECT_GE(touch.y, panel.y) << name << ": " << what << "'s touch area " << Describe(touch)
                                  << " reaches below the panel " << Describe(panel);
      EXPECT_EQ(picture.y, watch.y) << name << ": " << what;
      EXPECT_LT(picture.y - panel.y, picture.h)
          << name << ": the panel " << Describe(panel) << " keeps room under " << what << " "
          << Describe(picture);
    }
    EXPECT_FALSE(Overlap(watchTouch, backTouch)) << name;
  }
}

// The full disk's notice on every screen: on the world's view, not in the bars beside it, and clear
// of what the menu, a level and the tally show at the foot of the view: the menu's line of
// progress and its buttons, the HUD's touch buttons, labels and timer, the tally's rows and its
// game-over panel.
TEST_F(HudLayout, TheDiskFullNoticeLiesOnTheWorldClearOfTheMenuTheHudAndTheTally) {
  struct Scene {
    std::string name;
    std::vector<std::string> labels, rects;
  };
  const std::vector<Scene> scenes = {
      {"Entry",
       {"Canvas/Progress"},
       {"Canvas/PlayButton", "Canvas/ConsentButton", "Canvas/PolicyButton", "Canvas/TestButton",
        "Canvas/ExitButton"}},
      {"1",
       {"Canvas/LevelText", "Canvas/Score"},
       {"Canvas/LeftButton/Picture", "Canvas/RightButton/Picture", "Canvas/JumpButton/Picture",
        "Canvas/HitButton/Picture", "Canvas/PauseButton"}},
      {"LevelEndScene",
       {"Canvas/GrandTotal/Caption", "Canvas/GrandTotal/Value", "Canvas/Bonus/Situation"},
       {"Canvas/RowsBackground", "Canvas/WatchAd/Frame"}}};
  for (const Scene& scene : scenes) {
    Open(scene.name);
    Frame();
    for (const Vec2 output : kScreens) {
      display.outputSize = output;
      const std::string name =
          scene.name + " at " + std::to_string(int(output.x)) + "x" + std::to_string(int(output.y));
      engine::render::DrawList drawn;
      app::DrawNotice("DISK FULL: PROGRESS NOT SAVED", display, drawn);
      ASSERT_FALSE(drawn.ui.empty());
      const Rect notice = drawn.ui.front().rect;
      const Rect world = engine::render::WorldOnCanvas(display.outputSize, display.CanvasSize());
      EXPECT_GE(notice.x, world.x) << name;
      EXPECT_GE(notice.y, world.y) << name << ": the notice " << Describe(notice)
                                   << " lies below the world " << Describe(world);
      EXPECT_LE(notice.MaxX(), world.MaxX()) << name;
      EXPECT_LE(notice.MaxY(), world.MaxY()) << name;
      std::vector<std::pair<std::string, Rect>> others;
      for (const std::string& l : scene.labels) others.emplace_back(l, LabelOnCanvas(l));
      for (const std::string& r : scene.rects) others.emplace_back(r, CanvasRect(r));
      if (scene.name == "1")
        others.emplace_back("timer", SpriteOnCanvas(Find("Main Camera/TimerPlate")));
      for (const auto& [what, at] : others)
        EXPECT_FALSE(Overlap(notice, at)) << name << ": the notice " << Describe(notice)
                                          << " overlaps " << what << " " << Describe(at);
    }
  }
}

}  // namespace
}  // namespace leveltest
