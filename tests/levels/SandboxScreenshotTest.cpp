// A screenshot of the engine sandbox, taken headless through the window's drawing code: it has the
// window's size and shows the scene (many colours), not an empty frame.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <set>

#include "app/RunGame.h"

namespace leveltest {
namespace {

TEST(SandboxScreenshot, HasTheWindowSizeAndIsNotBlank) {
  const std::string dir = apptest::FreshDir("sandbox_shot");
  const std::string png = dir + "/sandbox.png";
  apptest::Result r =
      apptest::RunGame({"--headless", "--frames", "60", "--scene", "Sandbox", "--data-dir", dir,
                        "--screenshot", png, "--screenshot-frame", "30"});
  ASSERT_EQ(r.status, 0) << r.err;
  SDL_Surface* loaded = IMG_Load(png.c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->w, 1068);
  EXPECT_EQ(s->h, 600);
  std::set<uint32_t> colours;
  for (int y = 0; y < s->h; y += 3)
    for (int x = 0; x < s->w; x += 3)
      colours.insert(static_cast<const uint32_t*>(s->pixels)[y * (s->pitch / 4) + x]);
  SDL_FreeSurface(s);
  EXPECT_GT(colours.size(), 8u);
}

}  // namespace
}  // namespace leveltest
