#include "engine/render/ScreenLayout.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Display.h"

#include "engine/render/NullScreen.h"
#include "engine/render/SpriteSheet.h"

namespace engine::render {
namespace {

TEST(ScreenLayout, WorldIsEnlargedByWholeStepsAndCentred) {
  const struct {
    Vec2 output;
    float scale;
    PixelRect dest;
  } cases[] = {
      {{1068, 600}, 3, {0, 0, 1068, 600}},  // the default window: exactly 3x
      {{356, 200}, 1, {0, 0, 356, 200}},
      {{1920, 1080}, 5, {70, 40, 1780, 1000}},  // bars on all sides
      {{2560, 1440}, 7, {34, 20, 2492, 1400}},
      {{800, 600}, 2, {44, 100, 712, 400}},   // narrower than 16:9: bars above and below
      {{3000, 400}, 2, {1144, 0, 712, 400}},  // very wide: bars left and right
      {{300, 200}, 300.0f / 356, {0, 15, 300, 200 * 300.0f / 356}},  // too small: shrink
  };
  for (const auto& c : cases) {
    const WorldFit fit = FitWorld(c.output);
    EXPECT_FLOAT_EQ(fit.scale, c.scale) << c.output.x << "x" << c.output.y;
    EXPECT_FLOAT_EQ(fit.dest.x, c.dest.x) << c.output.x << "x" << c.output.y;
    EXPECT_FLOAT_EQ(fit.dest.y, c.dest.y) << c.output.x << "x" << c.output.y;
    EXPECT_FLOAT_EQ(fit.dest.w, c.dest.w) << c.output.x << "x" << c.output.y;
    EXPECT_FLOAT_EQ(fit.dest.h, c.dest.h) << c.output.x << "x" << c.output.y;
  }
}

TEST(ScreenLayout, CanvasMatchesTheOutputHeightAndTakesItsWidthFromTheOutputShape) {
  const struct {
    Vec2 output;
    float scale, canvasWidth;
  } cases[] = {
      {{1024, 768}, 768.0f / 1080, 1440},  // 4:3 tablet
      {{1920, 1080}, 1, 1920},             // 16:9
      {{960, 540}, 0.5f, 1920},
      {{2340, 1080}, 1, 2340},             // 19.5:9 phone
      {{800, 1200}, 1200.0f / 1080, 720},  // a window taller than wide
  };
  for (const auto& c : cases) {
    const std::string name =
        std::to_string(int(c.output.x)) + "x" + std::to_string(int(c.output.y));
    const CanvasFit fit = FitCanvas(c.output);
    EXPECT_FLOAT_EQ(fit.scale, c.scale) << name;
    EXPECT_FLOAT_EQ(fit.size.x, c.canvasWidth) << name;
    EXPECT_FLOAT_EQ(fit.size.y, 1080) << name;
    EXPECT_EQ(fit.size, Display{c.output}.CanvasSize()) << name;
    // The whole canvas covers the whole output, no more and no less.
    const PixelRect whole = CanvasToOutput({0, 0, fit.size.x, fit.size.y}, fit, c.output);
    EXPECT_FLOAT_EQ(whole.x, 0) << name;
    EXPECT_FLOAT_EQ(whole.y, 0) << name;
    EXPECT_NEAR(whole.w, c.output.x, 1e-3f) << name;
    EXPECT_NEAR(whole.h, c.output.y, 1e-3f) << name;
    // The output's bottom-left and top-right corners are the canvas's.
    EXPECT_EQ(OutputToCanvas({0, c.output.y}, fit, c.output), (Vec2{0, 0})) << name;
    const Vec2 topRight = OutputToCanvas({c.output.x, 0}, fit, c.output);
    EXPECT_NEAR(topRight.x, c.canvasWidth, 1e-3f) << name;
    EXPECT_NEAR(topRight.y, 1080, 1e-3f) << name;
  }

  // Canvas y grows upward, output y downward.
  const Vec2 half{960, 540};
  const CanvasFit fit = FitCanvas(half);
  EXPECT_EQ(CanvasToOutput({100, 0, 200, 80}, fit, half), (PixelRect{50, 500, 100, 40}));
  // Nothing to draw on: everything shrinks to nothing and no point maps anywhere.
  EXPECT_FLOAT_EQ(FitCanvas({0, 0}).scale, 0);
  EXPECT_EQ(OutputToCanvas({10, 10}, FitCanvas({0, 0}), {0, 0}), (Vec2{0, 0}));
}

TEST(ScreenLayout, ATouchButtonNearTheLeftEdgeStaysInsideANarrowWindow) {
  // On a 4:3 screen a canvas of 16:9 would hang 171 pixels off each side; this button would start
  // 96 pixels left of the window.
  const Vec2 output{1024, 768};
  const CanvasFit fit = FitCanvas(output);
  const PixelRect button = CanvasToOutput({104.87f, 187.01f, 200, 200}, fit, output);
  EXPECT_NEAR(button.x, 104.87f * 768 / 1080, 1e-3f);
  EXPECT_GT(button.x, 0);
  EXPECT_LT(button.x + button.w, output.x);
  EXPECT_GT(button.y, 0);
  EXPECT_LT(button.y + button.h, output.y);
}

TEST(ScreenLayout, WindowPointsMapToCanvasAndWorldThroughTheFit) {
  NullScreen screen({800, 600});
  const CameraView camera{{0.5f, 0.75f}, 1};
  // The world image is 712x400 at (44, 100): its corners are the view's corners.
  const Vec2 topLeft = screen.ScreenToWorld({44, 100}, camera);
  EXPECT_NEAR(topLeft.x, 0.5f - 1.78f, 1e-5f);
  EXPECT_FLOAT_EQ(topLeft.y, 1.75f);
  const Vec2 middle = screen.ScreenToWorld({400, 300}, camera);
  EXPECT_FLOAT_EQ(middle.x, 0.5f);
  EXPECT_FLOAT_EQ(middle.y, 0.75f);
  const Vec2 inBar = screen.ScreenToWorld({400, 0}, camera);
  EXPECT_GT(inBar.y, ViewRect(camera).MaxY());

  // The 4:3 window's canvas is 1440 wide: its middle is canvas x 720, its left edge canvas x 0.
  const Vec2 canvas = screen.WindowToCanvas({400, 600});
  EXPECT_FLOAT_EQ(canvas.x, 720);
  EXPECT_FLOAT_EQ(canvas.y, 0);
  EXPECT_EQ(screen.WindowToCanvas({0, 0}), (Vec2{0, 1080}));

  const Rect view = ViewRect(camera);
  EXPECT_FLOAT_EQ(view.h, 2);
  EXPECT_NEAR(view.w, 3.5556f, 1e-4f);
  EXPECT_FLOAT_EQ(view.Center().y, 0.75f);
}

TEST(ScreenLayout, SpritesKeepTheirPivotWhenMirrored) {
  auto sheet = SpriteSheet::Parse("s", R"({"frames": {
      "arrow": {"x": 0, "y": 0, "w": 4, "h": 2, "pivot": [0, 0]}}})",
                                  "");
  const SpriteFrame& arrow = *sheet->FindFrame("arrow");
  const CameraView camera{{0, 0}, 1};
  const struct {
    Vec2 position, scale;
    PixelRect dest;
    bool flipX, flipY;
  } cases[] = {
      {{-1, 0}, {1, 1}, {78, 98, 4, 2}, false, false},
      {{1, 0}, {-1, 1}, {274, 98, 4, 2}, true, false},   // extends to the left of its pivot
      {{0, 0}, {1, -1}, {178, 100, 4, 2}, false, true},  // extends below its pivot
      {{0, 0.5f}, {2, 3}, {178, 44, 8, 6}, false, false},
  };
  for (const auto& c : cases) {
    const SpritePlacement p = PlaceSprite(arrow, c.position, c.scale, 0, camera);
    EXPECT_EQ(p.dest, c.dest) << p.dest.x << "," << p.dest.y << " " << p.dest.w << "x" << p.dest.h;
    EXPECT_EQ(p.flipX, c.flipX);
    EXPECT_EQ(p.flipY, c.flipY);
  }
  // Rotation turns about the pivot, counter-clockwise in the world (clockwise on screen is
  // negative).
  const SpritePlacement turned = PlaceSprite(arrow, {0, 0}, {1, 1}, 30, camera);
  EXPECT_EQ(turned.center, (Vec2{0, 2}));
  EXPECT_EQ(turned.angleClockwise, -30);
}

TEST(ScreenLayout, StillSpritesDoNotShiftAgainstEachOtherWhileTheViewScrolls) {
  auto sheet = SpriteSheet::Parse("s", R"({"frames": {"dot": {"x":0,"y":0,"w":1,"h":1}}})", "");
  const SpriteFrame& dot = *sheet->FindFrame("dot");
  for (float cameraY = 0; cameraY < 0.05f; cameraY += 0.0013f) {
    const CameraView camera{{0, cameraY}, 1};
    const auto a = PlaceSprite(dot, {0, 0.1234f}, {1, 1}, 0, camera);
    const auto b = PlaceSprite(dot, {0, 0.1771f}, {1, 1}, 0, camera);
    EXPECT_EQ(a.dest.y - b.dest.y, 5) << cameraY;
  }
}

}  // namespace
}  // namespace engine::render
