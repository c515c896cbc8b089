#include "engine/sdl/SdlSurfaceScreen.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>

#include "engine/render/ScratchDir.h"
#include "engine/sdl/SdlDraw.h"
#include "engine/sdl/SdlTextures.h"

namespace engine::sdl {
namespace {

using render::testing::ScratchDir;

struct Rgba {
  Uint8 r, g, b, a;
};
constexpr Rgba kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kGreen{0, 255, 0, 255},
    kWhite{255, 255, 255, 255}, kClear{0, 0, 0, 0};

void Fill(SDL_Surface* s, int x, int y, int w, int h, Rgba c) {
  const SDL_Rect r{x, y, w, h};
  SDL_FillRect(s, &r, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
}

// Writes assets/sprites/<name>.png and .json into the scratch folder.
void WriteSheet(const ScratchDir& dir, const std::string& name, SDL_Surface* image,
                const std::string& json) {
  std::filesystem::create_directories(dir.Path() / "sprites");
  ASSERT_EQ(IMG_SavePNG(image, (dir.Path() / "sprites" / (name + ".png")).c_str()), 0);
  SDL_FreeSurface(image);
  dir.Write("sprites/" + name + ".json", json);
}

SDL_Surface* NewImage(int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  Fill(s, 0, 0, w, h, kClear);
  return s;
}

// A sheet with: "arrow" 4x2, red left half and blue right half, pivot at its bottom-left corner;
// "block" 4x4 green; "half" 4x4 mask, opaque only in its left half; "white" 4x4 to be tinted.
// And a font with a solid 'A' (3x5) and 'B' (3x5), one pixel apart.
class SdlSurfaceScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_Surface* art = NewImage(16, 8);
    Fill(art, 0, 0, 2, 2, kRed);
    Fill(art, 2, 0, 2, 2, kBlue);
    Fill(art, 4, 0, 4, 4, kGreen);
    Fill(art, 8, 0, 2, 4, kWhite);
    Fill(art, 12, 0, 4, 4, kWhite);
    WriteSheet(dir, "things", art, R"({"image": "things.png", "pixelsPerUnit": 100, "frames": {
        "arrow": {"x": 0, "y": 0, "w": 4, "h": 2, "pivot": [0, 0]},
        "block": {"x": 4, "y": 0, "w": 4, "h": 4},
        "half": {"x": 8, "y": 0, "w": 4, "h": 4},
        "white": {"x": 12, "y": 0, "w": 4, "h": 4}}})");
    SDL_Surface* font = NewImage(6, 5);
    Fill(font, 0, 0, 6, 5, kWhite);
    WriteSheet(dir, "font", font, R"({"image": "font.png", "lineHeight": 5, "letterSpacing": 1,
        "frames": {"g65": {"x": 0, "y": 0, "w": 3, "h": 5}, "g66": {"x": 3, "y": 0, "w": 3, "h": 5}}})");
  }

  ScratchDir dir;
  render::SpriteLibrary sprites{dir.Path().string()};
};

bool Same(SDL_Color c, Rgba e) {
  return c.r == e.r && c.g == e.g && c.b == e.b;
}

std::string Describe(SDL_Color c) {
  return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

// The default output is 1068x600: the world image (356x200) enlarged 3x. With the camera at the
// origin, world point (x, y) lands on world pixel (178 + 100x, 100 - 100y), output pixel 3x that.
TEST_F(SdlSurfaceScreenTest, DrawsMirroredAndMaskedSpritesAndText) {
  SdlSurfaceScreen screen(sprites);
  render::DrawList list;
  list.clear = {0.2f, 0.2f, 0.2f, 1};
  const auto& arrow = sprites.Frame("things/arrow");
  list.sprites.push_back({.frame = &arrow, .position = {-1, 0}});
  list.sprites.push_back({.frame = &arrow, .position = {1, 0}, .scale = {-1, 1}});
  list.sprites.push_back({.frame = &sprites.Frame("things/block"),
                          .position = {0, 0.5f},
                          .mask = &sprites.Frame("things/half"),
                          .maskPosition = {0, 0.5f}});
  list.ui.push_back({.rect = {100, 100, 400, 100},
                     .kind = render::UiKind::Text,
                     .color = {1, 1, 0, 1},
                     .text = "AB",
                     .fontSize = 100});
  screen.Present(list);

  const std::string shot = (dir.Path() / "shot.png").string();
  ASSERT_TRUE(screen.SaveScreenshot(shot));
  SDL_Surface* saved = IMG_Load(shot.c_str());
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->w, 1068);
  EXPECT_EQ(saved->h, 600);
  SDL_FreeSurface(saved);

  const Rgba background{51, 51, 51, 255};
  auto world = [&](int x, int y) { return screen.PixelAt(3 * x + 1, 3 * y + 1); };
  const struct {
    int x, y;
    Rgba expected;
    const char* what;
  } cases[] = {
      {78, 99, kRed, "plain arrow, left half"},
      {81, 98, kBlue, "plain arrow, right half"},
      {77, 99, background, "left of the plain arrow"},
      {82, 99, background, "right of the plain arrow"},
      {80, 97, background, "above the plain arrow"},
      {274, 99, kBlue, "mirrored arrow: blue on the left"},
      {277, 98, kRed, "mirrored arrow: red on the right, at its pivot"},
      {278, 99, background, "right of the mirrored arrow"},
      {176, 48, kGreen, "masked block inside the mask"},
      {177, 51, kGreen, "masked block inside the mask"},
      {178, 48, background, "masked block outside the mask"},
      {179, 51, background, "masked block outside the mask"},
  };
  for (const auto& c : cases) {
    const SDL_Color got = world(c.x, c.y);
    EXPECT_TRUE(Same(got, c.expected))
        << c.what << " at " << c.x << "," << c.y << ": " << Describe(got);
  }

  // Text: 20 canvas units per font pixel, 0.5556 output pixels per canvas unit. 'A' covers canvas
  // x 100..160, y 100..200; the one-pixel gap before 'B' is canvas x 160..180.
  EXPECT_TRUE(Same(screen.PixelAt(70, 520), {255, 255, 0, 255}))
      << Describe(screen.PixelAt(70, 520));
  EXPECT_TRUE(Same(screen.PixelAt(94, 520), background)) << Describe(screen.PixelAt(94, 520));
  EXPECT_TRUE(Same(screen.PixelAt(115, 520), {255, 255, 0, 255}));
  EXPECT_TRUE(Same(screen.PixelAt(70, 480), background)) << Describe(screen.PixelAt(70, 480));
}

TEST_F(SdlSurfaceScreenTest, SortsByOrderThenListAndTintsAndRotates) {
  SdlSurfaceScreen screen(sprites, 356, 200);  // 1x: output pixels are world pixels
  render::DrawList list;
  const auto& block = sprites.Frame("things/block");
  const auto& white = sprites.Frame("things/white");
  const auto& arrow = sprites.Frame("things/arrow");
  // Three blocks on one spot: the highest order wins, and of equal orders the later one.
  list.sprites.push_back({.frame = &white, .tint = {1, 0, 0, 1}, .sortingOrder = 5});
  list.sprites.push_back({.frame = &white, .tint = {0, 0, 1, 1}, .sortingOrder = 5});
  list.sprites.push_back({.frame = &white, .tint = {0, 1, 0, 1}, .sortingOrder = -2});
  // A tint above 1 is clamped; half alpha blends with the background.
  list.sprites.push_back({.frame = &block, .position = {0.5f, 0}, .tint = {2, 2, 2, 0.5f}});
  // A quarter turn counter-clockwise about the bottom-left pivot stands the arrow up,
  // red at the bottom.
  list.sprites.push_back({.frame = &arrow, .position = {-0.5f, 0}, .rotationDegrees = 90});
  list.ui.push_back(
      {.rect = {0, 0, 1920, 54}, .kind = render::UiKind::Solid, .color = {1, 1, 1, 1}});
  screen.Present(list);

  EXPECT_TRUE(Same(screen.PixelAt(176, 98), kBlue)) << Describe(screen.PixelAt(176, 98));
  EXPECT_TRUE(Same(screen.PixelAt(179, 101), kBlue)) << Describe(screen.PixelAt(179, 101));
  EXPECT_TRUE(Same(screen.PixelAt(180, 101), {0, 0, 0, 255}));
  const SDL_Color faded = screen.PixelAt(228, 100);
  EXPECT_NEAR(faded.g, 128, 2) << Describe(faded);  // green at half strength over black
  EXPECT_EQ(faded.r, 0);
  EXPECT_TRUE(Same(screen.PixelAt(127, 99), kRed)) << Describe(screen.PixelAt(127, 99));
  EXPECT_TRUE(Same(screen.PixelAt(127, 96), kBlue)) << Describe(screen.PixelAt(127, 96));
  EXPECT_TRUE(Same(screen.PixelAt(129, 99), {0, 0, 0, 255})) << Describe(screen.PixelAt(129, 99));
  // The solid bar over the bottom 54 of 1080 canvas units: the bottom 10 output rows.
  EXPECT_TRUE(Same(screen.PixelAt(10, 195), kWhite));
  EXPECT_TRUE(Same(screen.PixelAt(10, 185), {0, 0, 0, 255}));
}

TEST_F(SdlSurfaceScreenTest, FillsTheOutputsHeightOrWidthWithSkyBarsAndSkipsTextWithoutAFont) {
  render::SpriteLibrary noFont((dir.Path() / "elsewhere").string());
  const struct {
    int w, h;
    SDL_Rect world;  // where the world image lands
  } cases[] = {
      {800,
       600,
       {-1, 75, 801, 450}},  // narrower than 16:9: as wide as the output, bars above and below
      {1000, 300, {233, 0, 534, 300}},  // wider: as high as the output, bars left and right
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    SdlSurfaceScreen screen(noFont, c.w, c.h);
    render::DrawList list;
    list.clear = {1, 1, 1, 1};
    // A green block over all of the world's view.
    list.sprites.push_back(
        {.frame = &sprites.Frame("things/block"), .position = {0, 0}, .scale = {100, 100}});
    list.ui.push_back({.rect = {0, 0, 1920, 1080}, .kind = render::UiKind::Text, .text = "AB"});
    screen.Present(list);
    const SDL_Rect& r = c.world;
    const int left = std::max(r.x, 0), right = std::min(r.x + r.w, c.w) - 1;
    EXPECT_TRUE(Same(screen.PixelAt(left, r.y), kGreen));
    EXPECT_TRUE(Same(screen.PixelAt(right, r.y + r.h - 1), kGreen));
    // The bars are the sky, the clear colour.
    if (r.y > 0) {
      EXPECT_TRUE(Same(screen.PixelAt(c.w / 2, r.y - 1), kWhite));
      EXPECT_TRUE(Same(screen.PixelAt(c.w / 2, r.y + r.h), kWhite));
    }
    if (r.x > 0) {
      EXPECT_TRUE(Same(screen.PixelAt(r.x - 1, c.h / 2), kWhite));
      EXPECT_TRUE(Same(screen.PixelAt(r.x + r.w, c.h / 2), kWhite));
    }
  }
}

// Enlarged by a factor that is no whole number (1.95 on a phone's 844 x 390, 3.9 at twice that),
// the world's pixels stay sharp: an output pixel wholly inside one of the world image's pixels
// has its colour exactly, and one that a pixel's edge crosses mixes the two sides by the share of
// it each covers. A board of red and blue world pixels is the hardest case. Drawn by the renderer
// (on a surface the direct path does not take), a whole step (2x, and 3x) and the smooth step
// give the same but within one and a half output pixels of an edge, where the two sides may mix.
TEST_F(SdlSurfaceScreenTest, AnEnlargementByAnyFactorKeepsTheWorldsPixelsSharp) {
  SDL_Surface* board = NewImage(2, 2);
  Fill(board, 0, 0, 1, 1, kRed);
  Fill(board, 1, 1, 1, 1, kRed);
  Fill(board, 1, 0, 1, 1, kBlue);
  Fill(board, 0, 1, 1, 1, kBlue);
  WriteSheet(dir, "board", board, R"({"image": "board.png", "pixelsPerUnit": 100, "frames": {
      "cells": {"x": 0, "y": 0, "w": 2, "h": 2, "pivot": [0, 0]}}})");
  render::SpriteLibrary library(dir.Path().string());
  render::DrawList list;
  // One board cell a world pixel, over the whole image (356 x 200 from the view's bottom-left).
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 178; ++x)
      list.sprites.push_back({.frame = &library.Frame("board/cells"),
                              .position = {-1.78f + 0.02f * static_cast<float>(x),
                                           -1 + 0.02f * static_cast<float>(y)}});
  // The share of the image's pixel `first` (and the next) under output pixel i along an axis.
  auto span = [](int i, int offset, int placeSize, int imageSize) {
    const double from = (i - offset) * double(imageSize) / placeSize;
    const double to = (i - offset + 1) * double(imageSize) / placeSize;
    const int first = static_cast<int>(std::floor(from));
    const double edge = first + 1;
    const double next = to > edge + 1e-9 ? (to - edge) / (to - from) : 0;
    return std::pair<int, double>{first, next};
  };
  // How far the middle of output pixel i lies from the nearest edge of the image's pixels, in
  // output pixels.
  auto fromEdge = [](int i, int offset, int placeSize, int imageSize) {
    const double at = (i - offset + 0.5) * double(imageSize) / placeSize;
    const double part = at - std::floor(at);
    return std::min(part, 1 - part) * placeSize / imageSize;
  };
  const struct {
    int w, h;
    SDL_Rect place;
  } outputs[] = {{844, 390, {75, 0, 694, 390}}, {1688, 780, {150, 0, 1388, 780}}};
  for (const auto& [w, h, place] : outputs)
    for (const Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888}) {
      const bool direct = format == SDL_PIXELFORMAT_ARGB8888;
      SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) +
                   (direct ? ", direct" : ", through the renderer"));
      SdlSurfaceScreen screen(library, w, h, format);
      screen.Present(list);
      int exact = 0, mixed = 0, wrong = 0;
      for (int y = 0; y < h; ++y) {
        const auto [row, down] = span(y, place.y, place.h, 200);
        for (int x = place.x; x < place.x + place.w; ++x) {
          const auto [column, across] = span(x, place.x, place.w, 356);
          // Red where the image's column and row (from the top) add up to an even number.
          const bool redFirst = (column + row) % 2 == 0;
          const double blueShare = across + down - 2 * across * down;  // crossings flip the colour
          const double red = 255 * (redFirst ? 1 - blueShare : blueShare);
          const SDL_Color got = screen.PixelAt(x, y);
          const bool inside = across == 0 && down == 0;
          // Through the renderer: pixels whose middle lies within one and a half output pixels
          // of an edge may mix.
          const bool nearEdge =
              fromEdge(x, place.x, place.w, 356) < 1.5 || fromEdge(y, place.y, place.h, 200) < 1.5;
          const double tolerance = direct ? 1.5 : (nearEdge ? 256 : 0.5);
          const bool ok = std::fabs(got.r - red) <= tolerance && got.g == 0 &&
                          std::abs(got.r + got.b - 255) <= (direct ? 2 : 3);
          if (!ok && wrong++ < 3)
            ADD_FAILURE() << "pixel " << x << "," << y << ": " << Describe(got) << " where red "
                          << red << " was due";
          (inside ? exact : mixed) += 1;
        }
      }
      EXPECT_EQ(wrong, 0);
      // The pixels an edge crosses: at most one a column and a row of the image's.
      EXPECT_GT(exact, 0);
      EXPECT_LE(mixed, place.w * place.h - (place.w - 356) * (place.h - 200));
    }
}

// An outlined label (its text's copies in the outline's colour around it, then the text) comes
// out with the same pixels as its copies drawn one by one, which a nothing-sized fill between
// them forces; also when its text changes, and when it runs off the output's edge.
TEST_F(SdlSurfaceScreenTest, OutlinedLabelsLookAsTheirCopiesDrawnOneByOne) {
  auto labels = [](const std::string& text, float x, bool oneByOne) {
    render::DrawList list;
    list.clear = {0, 1, 0, 1};
    for (int k = 0; k < 9; ++k) {
      const float dx = k == 8 ? 0 : static_cast<float>(k % 3 - 1) * 18;
      const float dy = k == 8 ? 0 : static_cast<float>(k / 3 - 1) * 18;
      list.ui.push_back({.rect = {x + dx, 500 + dy, 400, 90},
                         .kind = render::UiKind::Text,
                         .color = k == 8 ? Color{0, 0, 1, 1} : Color{1, 0, 0, 1},
                         .text = text,
                         .fontSize = 90});
      if (oneByOne) list.ui.push_back({.rect = {0, 0, 0, 0}, .kind = render::UiKind::Solid});
    }
    return list;
  };
  SdlSurfaceScreen screen(sprites), reference(sprites);
  auto samePixels = [&] {
    SDL_Surface* a = screen.Surface();
    SDL_Surface* b = reference.Surface();
    for (int y = 0; y < a->h; ++y)
      if (std::memcmp(static_cast<Uint8*>(a->pixels) + y * a->pitch,
                      static_cast<Uint8*>(b->pixels) + y * b->pitch, a->w * 4) != 0)
        return false;
    return true;
  };
  for (const auto& [text, x] : {std::pair<std::string, float>{"AB", 300},
                                {"AB", 300},
                                {"A", 300},
                                {"ABBA", 1800},
                                {"AB", -20}}) {
    screen.Present(labels(text, x, false));
    reference.Present(labels(text, x, true));
    EXPECT_TRUE(samePixels()) << text << " at " << x;
  }
  // The label shows: blue glyphs ringed in red, over the world. A font pixel is 10 output pixels;
  // the 'A' stands at x 167..196, y 273..322.
  screen.Present(labels("AB", 300, false));
  EXPECT_TRUE(Same(screen.PixelAt(182, 297), kBlue)) << Describe(screen.PixelAt(182, 297));
  EXPECT_TRUE(Same(screen.PixelAt(161, 297), kRed)) << Describe(screen.PixelAt(161, 297));
  EXPECT_TRUE(Same(screen.PixelAt(100, 100), kGreen)) << Describe(screen.PixelAt(100, 100));
}

// An interface image stretched over its rectangle has the pixels SDL's own stretch and blend give
// it, its see-through pixels too, over whatever is under it: enlarged, shrunk, drawn again at the
// same size or another, and tinted; on the headless screens' pixels and on a window's.
TEST_F(SdlSurfaceScreenTest, StretchedImagesLookAsSdlStretchesThem) {
  SDL_Surface* glass = NewImage(7, 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) {
      const Uint8 alpha[] = {0, 1, 90, 180, 254, 255};
      Fill(glass, x, y, 1, 1,
           {static_cast<Uint8>(37 * x), static_cast<Uint8>(200 - 31 * y),
            static_cast<Uint8>(60 + 20 * x + 9 * y), alpha[(x + 2 * y) % 6]});
    }
  WriteSheet(dir, "glass", glass, R"({"image": "glass.png", "frames": {
      "pane": {"x": 0, "y": 0, "w": 7, "h": 5}}})");
  render::SpriteLibrary library(dir.Path().string());
  const render::SpriteFrame& pane = library.Frame("glass/pane");
  SDL_Surface* sheet = IMG_Load((dir.Path() / "sprites" / "glass.png").c_str());
  ASSERT_NE(sheet, nullptr);
  SDL_SetSurfaceBlendMode(sheet, SDL_BLENDMODE_BLEND);

  // A world of coloured stripes under a half-clear fill, at 1920 x 1080: canvas units are output
  // pixels, the canvas's y running up.
  auto under = [&] {
    render::DrawList list;
    list.clear = {0.3f, 0.1f, 0.7f, 1};
    for (int k = 0; k < 8; ++k)
      list.sprites.push_back({.frame = &library.Frame("things/white"),
                              .position = {-1.6f + 0.4f * static_cast<float>(k), 0},
                              .scale = {10, 60},
                              .tint = {0.1f * static_cast<float>(k), 1, 0.5f, 1}});
    list.ui.push_back(
        {.rect = {0, 0, 1920, 540}, .kind = render::UiKind::Solid, .color = {1, 0.5f, 0, 0.4f}});
    return list;
  };
  struct Case {
    Rect rect;
    Color tint;
    const char* what;
  };
  const Case cases[] = {
      {{300, 400, 61, 47}, {1, 1, 1, 1}, "enlarged"},
      {{300, 400, 61, 47}, {1, 1, 1, 1}, "the same again"},
      {{1000, 500, 200, 33}, {1, 1, 1, 1}, "wider, across the fill's edge"},
      {{50, 1000, 5, 3}, {1, 1, 1, 1}, "shrunk"},
      {{600, 200, 70, 50}, {1, 0.6f, 0.2f, 1}, "tinted"},
  };
  // In 32-bit ARGB (the headless screens') and in a window's 32-bit RGB.
  for (const Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888}) {
    const std::string name = SDL_GetPixelFormatName(format);
    SdlSurfaceScreen screen(library, 1920, 1080, format), reference(library, 1920, 1080, format);
    for (const Case& c : cases) {
      render::DrawList list = under();
      reference.Present(list);
      list.ui.push_back(
          {.rect = c.rect, .kind = render::UiKind::Image, .image = &pane, .color = c.tint});
      screen.Present(list);
      SDL_Rect to{static_cast<int>(c.rect.x), 1080 - static_cast<int>(c.rect.y + c.rect.h),
                  static_cast<int>(c.rect.w), static_cast<int>(c.rect.h)};
      SDL_Rect from{0, 0, 7, 5};
      SDL_SetSurfaceColorMod(sheet, static_cast<Uint8>(std::lround(255 * c.tint.r)),
                             static_cast<Uint8>(std::lround(255 * c.tint.g)),
                             static_cast<Uint8>(std::lround(255 * c.tint.b)));
      SDL_BlitScaled(sheet, &from, reference.Surface(), &to);
      SDL_Surface* a = screen.Surface();
      SDL_Surface* b = reference.Surface();
      int differ = 0;
      for (int y = 0; y < a->h; ++y) {
        const auto* ra =
            reinterpret_cast<const Uint32*>(static_cast<Uint8*>(a->pixels) + y * a->pitch);
        const auto* rb =
            reinterpret_cast<const Uint32*>(static_cast<Uint8*>(b->pixels) + y * b->pitch);
        for (int x = 0; x < a->w; ++x)
          if (ra[x] != rb[x] && differ++ < 3)
            ADD_FAILURE() << name << ", " << c.what << ": pixel " << x << "," << y << ": "
                          << std::hex << ra[x] << " where SDL gives " << rb[x];
      }
      EXPECT_EQ(differ, 0) << name << ", " << c.what;
    }
    // It shows: the frame's solid pixel 5 across, 0 down, in the first case.
    screen.Present([&] {
      render::DrawList list = under();
      list.ui.push_back({.rect = cases[0].rect,
                         .kind = render::UiKind::Image,
                         .image = &pane,
                         .color = {1, 1, 1, 1}});
      return list;
    }());
    EXPECT_TRUE(Same(screen.PixelAt(348, 637), {185, 200, 160, 255}))
        << name << ": " << Describe(screen.PixelAt(348, 637));
  }
  // The whole picture, the world's enlargement and the sky's bars included, is the same in a
  // window's pixels, their unused byte 0 as SDL leaves it.
  SdlSurfaceScreen argb(library, 1920, 1080), xrgb(library, 1920, 1080, SDL_PIXELFORMAT_RGB888);
  render::DrawList list = under();
  list.ui.push_back({.rect = cases[2].rect,
                     .kind = render::UiKind::Image,
                     .image = &pane,
                     .color = {1, 1, 1, 1}});
  argb.Present(list);
  xrgb.Present(list);
  int differ = 0;
  for (int y = 0; y < 1080; ++y) {
    const auto* ra = reinterpret_cast<const Uint32*>(static_cast<Uint8*>(argb.Surface()->pixels) +
                                                     y * argb.Surface()->pitch);
    const auto* rx = reinterpret_cast<const Uint32*>(static_cast<Uint8*>(xrgb.Surface()->pixels) +
                                                     y * xrgb.Surface()->pitch);
    for (int x = 0; x < 1920; ++x)
      if ((ra[x] & 0xffffff) != rx[x] && differ++ < 3)
        ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << rx[x]
                      << " where ARGB has " << ra[x];
  }
  EXPECT_EQ(differ, 0);
  SDL_FreeSurface(sheet);
}

TEST_F(SdlSurfaceScreenTest, MissingImageIsReportedByName) {
  dir.Write("sprites/ghost.json", R"({"frames": {"a": {"x": 0, "y": 0, "w": 1, "h": 1}}})");
  SdlSurfaceScreen screen(sprites);
  render::DrawList list;
  list.sprites.push_back({.frame = &sprites.Frame("ghost/a")});
  try {
    screen.Present(list);
    FAIL() << "expected an error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("ghost.png"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace engine::sdl

namespace engine::sdl {
namespace {

// A sky of two bands: red above, blue below.
render::DrawList RedOverBlueSky() {
  render::DrawList list;
  list.clear = {0, 0, 1, 1};
  list.clearTop = {1, 0, 0, 1};
  list.skyBands = 2;
  return list;
}

// A sky in bands runs from the camera's colour at the bottom to the top colour, band by band, over
// the world image and the bars beside it alike: an output taller than the world's shape (bars
// above and below, the world enlarged into them directly) and one smaller than it (the world
// shrunk, drawn through the renderer).
TEST(SdlSurfaceScreen, ABandedSkyFillsTheWorldAndTheBarsRowByRow) {
  ScratchDir dir;
  render::SpriteLibrary library(dir.Path().string());
  const render::DrawList list = RedOverBlueSky();
  for (const auto& [w, h] : {std::pair{712, 800}, std::pair{300, 169}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    SdlSurfaceScreen screen(library, w, h);
    screen.Present(list);
    auto rgb = [&](int y) {
      const SDL_Color c = screen.PixelAt(w - 1, y);
      return std::array<int, 3>{c.r, c.g, c.b};
    };
    EXPECT_EQ(rgb(0), (std::array<int, 3>{255, 0, 0})) << "the top bar";
    EXPECT_EQ(rgb(h / 2 - 2), (std::array<int, 3>{255, 0, 0})) << "the upper band";
    EXPECT_EQ(rgb(h / 2 + 2), (std::array<int, 3>{0, 0, 255})) << "the lower band";
    EXPECT_EQ(rgb(h - 1), (std::array<int, 3>{0, 0, 255})) << "the bottom bar";
  }
}

// Drawn through the renderer, as a hardware one draws (no direct paths into the output; fills
// and copies from one texture), the sky's bands fill the bars beside the world, above and below
// it, and the world's own image its place.
TEST(SdlSurfaceScreen, ThroughTheRendererTheSkyFillsAroundTheWorld) {
  ScratchDir dir;
  render::SpriteLibrary library(dir.Path().string());
  const render::DrawList list = RedOverBlueSky();
  for (const auto& [w, h] : {std::pair{1266, 585}, std::pair{712, 800}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, 0, 255, 0, 255));
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(out);
    {
      SdlTextures textures(renderer, /*oneTexture=*/true);
      SdlDraw draw(renderer, textures, library);
      draw.Draw(list);
      SDL_RenderPresent(renderer);
    }
    auto rgb = [&](int x, int y) {
      Uint8 r, g, b, a;
      SDL_GetRGBA(*(static_cast<Uint32*>(out->pixels) + y * (out->pitch / 4) + x), out->format, &r,
                  &g, &b, &a);
      return std::array<int, 3>{r, g, b};
    };
    const std::array<int, 3> red{255, 0, 0}, blue{0, 0, 255};
    for (int x : {0, w / 2, w - 1}) {
      SCOPED_TRACE("column " + std::to_string(x));
      EXPECT_EQ(rgb(x, 0), red);
      EXPECT_EQ(rgb(x, h / 2 - 3), red);
      EXPECT_EQ(rgb(x, h / 2 + 3), blue);
      EXPECT_EQ(rgb(x, h - 3), blue);  // (the software renderer cuts a fill's fractional edge)
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(out);
  }
}

}  // namespace
}  // namespace engine::sdl
