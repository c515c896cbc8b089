#include "engine/render/ScreenLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Display.h"

#include "engine/render/NullScreen.h"
#include "engine/render/SpriteSheet.h"

namespace engine::render {
namespace {

TEST(ScreenLayout, TheWorldIsAsLargeAsItsViewFitsAndCentred) {
  const struct {
    Vec2 output;
    float scale;
    PixelRect dest;
  } cases[] = {
      {{1068, 600}, 3, {0, 0, 1068, 600}},  // the default window: exactly 3x
      {{356, 200}, 1, {0, 0, 356, 200}},
      // 16:9 is the view's own shape: the image's sliver past the view's sides passes the output's.
      {{1920, 1080}, 5.4f, {-1, 0, 1922, 1080}},
      {{844, 390}, 1.95f, {75, 0, 694, 390}},                      // a phone: bars left and right
      {{2560, 1080}, 5.4f, {319, 0, 1922, 1080}},                  // a wide desktop
      {{1024, 768}, 1024 / kWorldViewWidth, {-1, 96, 1025, 576}},  // 4:3: bars above and below
      {{300, 200}, 300 / kWorldViewWidth, {0, 15, 300, 169}},      // smaller: a shrink
  };
  for (const auto& c : cases) {
    const std::string name =
        std::to_string(int(c.output.x)) + "x" + std::to_string(int(c.output.y));
    const WorldFit fit = FitWorld(c.output);
    EXPECT_NEAR(fit.scale, c.scale, 1e-5f) << name;
    EXPECT_EQ(fit.dest, c.dest) << name << ": " << fit.dest.x << "," << fit.dest.y << " "
                                << fit.dest.w << "x" << fit.dest.h;
    // The view fills the output's width or its height, and lies wholly on it.
    const float viewW = kWorldViewWidth * fit.scale, viewH = kWorldTargetHeight * fit.scale;
    EXPECT_LE(viewW, c.output.x + 1e-3f) << name;
    EXPECT_LE(viewH, c.output.y + 1e-3f) << name;
    EXPECT_TRUE(std::fabs(viewW - c.output.x) < 1e-3f || std::fabs(viewH - c.output.y) < 1e-3f)
        << name;
  }
}

TEST(ScreenLayout, TheCanvasIsScaledWithTheWorldAndReachesTheOutputsEdges) {
  const struct {
    Vec2 output;
    float scale;
    Vec2 canvas;
  } cases[] = {
      {{1920, 1080}, 1, {1920, 1080}},  // 16:9
      {{960, 540}, 0.5f, {1920, 1080}},
      {{2340, 1080}, 1, {2340, 1080}},  // 19.5:9 phone: wider, 1080 high
      {{844, 390}, 390.0f / 1080, {2337.23f, 1080}},
      {{1024, 768}, 1024.0f / 1920, {1920, 1440}},  // 4:3 tablet: taller, 1920 wide
      {{800, 1200}, 800.0f / 1920, {1920, 2880}},   // a window taller than wide
  };
  for (const auto& c : cases) {
    const std::string name =
        std::to_string(int(c.output.x)) + "x" + std::to_string(int(c.output.y));
    const CanvasFit fit = FitCanvas(c.output);
    EXPECT_FLOAT_EQ(fit.scale, c.scale) << name;
    EXPECT_NEAR(fit.size.x, c.canvas.x, 0.01f) << name;
    EXPECT_NEAR(fit.size.y, c.canvas.y, 0.01f) << name;
    EXPECT_EQ(fit.size, Display{c.output}.CanvasSize()) << name;
    // The whole canvas covers the whole output, no more and no less.
    const PixelRect whole = CanvasToOutput({0, 0, fit.size.x, fit.size.y}, fit, c.output);
    EXPECT_NEAR(whole.x, 0, 1e-3f) << name;
    EXPECT_NEAR(whole.y, 0, 1e-3f) << name;
    EXPECT_NEAR(whole.w, c.output.x, 1e-2f) << name;
    EXPECT_NEAR(whole.h, c.output.y, 1e-2f) << name;
    // The output's bottom-left and top-right corners are the canvas's.
    EXPECT_EQ(OutputToCanvas({0, c.output.y}, fit, c.output), (Vec2{0, 0})) << name;
    const Vec2 topRight = OutputToCanvas({c.output.x, 0}, fit, c.output);
    EXPECT_NEAR(topRight.x, c.canvas.x, 1e-2f) << name;
    EXPECT_NEAR(topRight.y, c.canvas.y, 1e-2f) << name;
    // The world's view covers 1920 x 1080 of it, in the middle.
    const Rect view = WorldOnCanvas(c.output, fit.size);
    EXPECT_NEAR(view.w, 1920, 0.05f) << name;
    EXPECT_NEAR(view.h, 1080, 0.05f) << name;
    EXPECT_NEAR(view.Center().x, fit.size.x / 2, 0.05f) << name;
    EXPECT_NEAR(view.Center().y, fit.size.y / 2, 0.05f) << name;
  }

  // Canvas y grows upward, output y downward.
  const Vec2 half{960, 540};
  const CanvasFit fit = FitCanvas(half);
  EXPECT_EQ(CanvasToOutput({100, 0, 200, 80}, fit, half), (PixelRect{50, 500, 100, 40}));
  // Nothing to draw on: everything shrinks to nothing and no point maps anywhere.
  EXPECT_FLOAT_EQ(FitCanvas({0, 0}).scale, 0);
  EXPECT_EQ(OutputToCanvas({10, 10}, FitCanvas({0, 0}), {0, 0}), (Vec2{0, 0}));
}

TEST(ScreenLayout, WindowPointsMapToCanvasAndWorldThroughTheFit) {
  // A wide window: the world is 2.5x (890 x 500) at (195, 0).
  NullScreen screen({1280, 500});
  const CameraView camera{{0.5f, 0.75f}, 1};
  const Vec2 topLeft = screen.ScreenToWorld({195, 0}, camera);
  EXPECT_NEAR(topLeft.x, 0.5f - 1.78f, 1e-5f);
  EXPECT_FLOAT_EQ(topLeft.y, 1.75f);
  const Vec2 middle = screen.ScreenToWorld({640, 250}, camera);
  EXPECT_FLOAT_EQ(middle.x, 0.5f);
  EXPECT_FLOAT_EQ(middle.y, 0.75f);
  const Vec2 inBar = screen.ScreenToWorld({100, 250}, camera);
  EXPECT_LT(inBar.x, ViewRect(camera).MinX());

  // Its canvas is 1080 high and 2764.8 wide: the middle of its bottom edge is canvas x 1382.4.
  const Vec2 canvas = screen.WindowToCanvas({640, 500});
  EXPECT_FLOAT_EQ(canvas.x, 1382.4f);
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
