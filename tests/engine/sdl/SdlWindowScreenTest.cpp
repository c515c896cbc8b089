/*
 * Drives a real SDL window and checks what it shows, when it draws and how it changes size. One
 * test presents a draw list and reads the colours back from a saved screenshot, another goes to
 * fullscreen and back, and the last follows which calls of Present really draw. Each test sets the
 * video driver variable before it builds its screen, because SDL reads it when its video starts.
 */
#include "engine/sdl/SdlWindowScreen.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "engine/render/ScratchDir.h"

namespace engine::sdl {
namespace {

// The window opens on SDL's dummy video driver unless a driver was chosen outside.
TEST(SdlWindowScreen, OpensDrawsAndReadsBackAFrame) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  render::testing::ScratchDir dir;
  render::SpriteLibrary sprites(dir.Path().string());
  SdlWindowScreen screen(sprites, "test");
  EXPECT_EQ(screen.WindowSize(), (Vec2{1068, 600}));

  render::DrawList list;
  list.clear = {0, 1, 0, 1};
  // Interface units are not window pixels: 960 of them reach the middle of a window 1068 wide.
  // Taken as pixels, the bar would also cover the second sample below, at three quarters of the
  // width.
  list.ui.push_back(
      {.rect = {0, 0, 960, 1080}, .kind = render::UiKind::Solid, .color = {1, 0, 0, 1}});
  screen.Present(list);

  const std::string shot = (dir.Path() / "window.png").string();
  ASSERT_TRUE(screen.SaveScreenshot(shot));
  SDL_Surface* image = IMG_Load(shot.c_str());
  ASSERT_NE(image, nullptr);
  // Converted to four bytes a pixel, whatever format the PNG loaded as, so that the reader below
  // may treat the pixels as Uint32.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(image, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(image);
  ASSERT_NE(rgba, nullptr);
  EXPECT_EQ(rgba->w, static_cast<int>(screen.OutputSize().x));
  auto pixel = [&](int x, int y) {
    Uint8 r, g, b, a;
    // The pitch counts bytes and may include padding, so a row's start comes from pitch / 4 and
    // not from the width.
    SDL_GetRGBA(static_cast<Uint32*>(rgba->pixels)[y * rgba->pitch / 4 + x], rgba->format, &r, &g,
                &b, &a);
    return std::array<int, 3>{r, g, b};
  };
  const int w = rgba->w, h = rgba->h;
  EXPECT_EQ(pixel(w / 4, h / 2), (std::array<int, 3>{255, 0, 0}));      // the interface, left half
  EXPECT_EQ(pixel(3 * w / 4, h / 2), (std::array<int, 3>{0, 255, 0}));  // the world
  SDL_FreeSurface(rgba);
}

// SDL's dummy video has no window manager: the window covers the display itself.
TEST(SdlWindowScreen, FullscreenAndBackRestoresTheWindowsSizeAndPlace) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  render::testing::ScratchDir dir;
  render::SpriteLibrary sprites(dir.Path().string());
  SdlWindowScreen screen(sprites, "test");
  SDL_SetWindowSize(screen.Window(), 900, 500);
  SDL_SetWindowPosition(screen.Window(), 40, 30);
  // Read back rather than taken as 40, 30, 900 and 500, so the comparison is with the place the
  // window itself reported.
  const SDL_Rect before = screen.WindowPlace();

  screen.ToggleFullscreen();
  EXPECT_TRUE(screen.IsFullscreen());
  SDL_DisplayMode desktop{};
  ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0) << SDL_GetError();
  EXPECT_EQ(screen.WindowSize(), (Vec2{float(desktop.w), float(desktop.h)}));
  screen.Present({});

  screen.ToggleFullscreen();
  EXPECT_FALSE(screen.IsFullscreen());
  const SDL_Rect after = screen.WindowPlace();
  EXPECT_EQ(after.w, before.w);
  EXPECT_EQ(after.h, before.h);
  EXPECT_EQ(after.x, before.x);
  EXPECT_EQ(after.y, before.y);
  EXPECT_EQ(screen.OutputSize(), (Vec2{900, 500}));
}

TEST(SdlWindowScreen, DrawsOnlyWhatItDoesNotShowAlready) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  render::testing::ScratchDir dir;
  render::SpriteLibrary sprites(dir.Path().string());
  SdlWindowScreen screen(sprites, "test");
  render::DrawList list;
  list.ui.push_back(
      {.rect = {0, 0, 960, 1080}, .kind = render::UiKind::Solid, .color = {1, 0, 0, 1}});
  auto uncovered = [&] {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = screen.WindowId();
    e.window.event = SDL_WINDOWEVENT_EXPOSED;
    return e;
  };
  SDL_Event elsewhere = uncovered();
  elsewhere.window.windowID = screen.WindowId() + 1;

  // The steps share one screen and one list and run in order: "the same list" stays undrawn only
  // because the step before it drew that list.
  struct Step {
    const char* what;
    std::function<void()> before;
    bool draws;
  } steps[] = {
      {"the first frame", [] {}, true},
      {"the same list", [] {}, false},
      {"another window uncovered", [&] { screen.Notice(elsewhere); }, false},
      {"this window uncovered", [&] { screen.Notice(uncovered()); }, true},
      {"a changed colour", [&] { list.ui[0].color.g = 1; }, true},
      {"a new size", [&] { SDL_SetWindowSize(screen.Window(), 800, 450); }, true},
      {"the same again", [] {}, false},
  };
  for (Step& s : steps) {
    s.before();
    screen.Present(list);
    EXPECT_EQ(screen.Drew(), s.draws) << s.what;
  }
}

}  // namespace
}  // namespace engine::sdl
