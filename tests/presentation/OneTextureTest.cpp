// A hardware renderer draws from one texture that holds every sprite sheet and masked cut-out,
// labels glyph by glyph and fills as tinted copies of a white pixel, so that a frame is a few
// draw calls. Drawn that way by the software renderer, the game's own scenes come out pixel for
// pixel as the headless screenshots draw them: the places in the shared texture, the cut-outs
// and the labels' outlines are right.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Settings.h"
#include "engine/render/Presentation.h"
#include "engine/sdl/SdlSurfaceScreen.h"
#include "levels/ShippedLevel.h"

namespace leveltest {
namespace {

constexpr int kWidth = 1068, kHeight = 600;

// Draws the scene's frame both ways; the number of pixels that differ.
int Differences(ShippedLevel& g) {
  const engine::render::DrawList list =
      engine::render::BuildDrawList(g.world(), *g.sprites, g.time().time());
  engine::sdl::SdlSurfaceScreen apart(*g.sprites, kWidth, kHeight);
  engine::sdl::SdlSurfaceScreen shared(*g.sprites, kWidth, kHeight, SDL_PIXELFORMAT_ARGB8888,
                                       /*oneTexture=*/true);
  apart.Present(list);
  shared.Present(list);
  int differ = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const SDL_Color a = apart.PixelAt(x, y), b = shared.PixelAt(x, y);
      differ += a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a;
    }
  }
  return differ;
}

TEST(OneTexture, TheGamesScenesDrawTheSamePixelsFromOneTexture) {
  ShippedLevel menu("Entry");
  menu.Frames(30);
  EXPECT_EQ(Differences(menu), 0) << "the menu";

  // Level 1 with bricks broken overhead (their pieces turning as they fall), the floors' signs
  // (masked digits), the HUD's outlined labels on their plates.
  ShippedLevel level("1", "level1-climb.txt");
  level.Frames(45);
  EXPECT_EQ(Differences(level), 0) << "level 1, frame 45";
  level.Frames(155);
  EXPECT_EQ(Differences(level), 0) << "level 1, frame 200";
}

}  // namespace
}  // namespace leveltest
