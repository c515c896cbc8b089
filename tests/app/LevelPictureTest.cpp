// --level-picture: one PNG of the whole of level 3, from the bottom of its start view to the top
// of its highest view, with the creatures, the birds' routes and the icicles' places marked over
// the level as the game draws it; the run itself goes on as if no picture had been taken.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/RunGame.h"

namespace {

using nlohmann::json;

// The picture's pixels, read back, and the world point each stands for: 200 pixels a unit, the
// view's width across, from y -1.21 (the start view's bottom) up four views of 2 units.
class Picture {
 public:
  explicit Picture(const std::string& png) {
    SDL_Surface* loaded = IMG_Load(png.c_str());
    if (!loaded) return;
    surface_.reset(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0));
    SDL_FreeSurface(loaded);
  }
  bool ok() const { return surface_ != nullptr; }
  int width() const { return surface_->w; }
  int height() const { return surface_->h; }

  // Whether some pixel inside the world rectangle has the colour.
  bool Shows(float x0, float y0, float x1, float y1, SDL_Color c) const {
    for (int py = Row(y1); py <= Row(y0); ++py)
      for (int px = Column(x0); px <= Column(x1); ++px) {
        if (px < 0 || py < 0 || px >= width() || py >= height()) continue;
        const auto* p = static_cast<const Uint8*>(surface_->pixels) + py * surface_->pitch + px * 4;
        if (p[0] == c.r && p[1] == c.g && p[2] == c.b) return true;
      }
    return false;
  }

 private:
  static constexpr float kLeft = -1.78f, kTop = -1.21f + 8, kPixelsPerUnit = 200;
  static int Column(float x) { return static_cast<int>((x - kLeft) * kPixelsPerUnit); }
  static int Row(float y) { return static_cast<int>((kTop - y) * kPixelsPerUnit); }
  std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface_{nullptr, SDL_FreeSurface};
};

constexpr SDL_Color kRoute{255, 40, 200, 255}, kMonster{255, 40, 40, 255},
    kClimber{40, 220, 60, 255}, kIcicle{0, 230, 255, 255}, kBird{255, 150, 0, 255};

TEST(LevelPicture, ShowsTheWholeLevelWithItsCreaturesRoutesAndIcicles) {
  const std::string dir = apptest::FreshDir("level_picture");
  const std::string png = dir + "/3.png";
  const apptest::Result r =
      apptest::RunGame({"--scene", "3", "--level-picture", png, "--data-dir", dir});
  ASSERT_EQ(r.status, 0) << r.err;
  const Picture p(png);
  ASSERT_TRUE(p.ok()) << IMG_GetError();
  // maxY 5.15 shows up to 6.15: four views of 2 units from -1.21.
  EXPECT_EQ(p.width(), 712);
  EXPECT_EQ(p.height(), 1600);

  // The low route bird's two routes: the flat sweep along y -0.54 and the hop over it.
  EXPECT_TRUE(p.Shows(0.78f, -0.56f, 0.82f, -0.52f, kRoute));
  EXPECT_TRUE(p.Shows(0.78f, -0.36f, 0.82f, -0.26f, kRoute));
  // The high bird's figure of eight around y 1.9, and no route where there is none.
  EXPECT_TRUE(p.Shows(-0.05f, 1.85f, 0.05f, 1.95f, kRoute));
  EXPECT_FALSE(p.Shows(-0.5f, 3.5f, 0.5f, 4.5f, kRoute));
  // The monsters of floors 2 to 4, the climber on floor 1, the bonus bird at the summit.
  EXPECT_TRUE(p.Shows(0.5f, -0.17f, 0.7f, 0.01f, kMonster));
  EXPECT_TRUE(p.Shows(-0.6f, 0.31f, -0.4f, 0.49f, kMonster));
  EXPECT_TRUE(p.Shows(0.2f, 0.79f, 0.4f, 0.97f, kMonster));
  EXPECT_TRUE(p.Shows(-0.05f, -0.66f, 0.13f, -0.44f, kClimber));
  EXPECT_TRUE(p.Shows(-1.0f, 4.95f, 1.0f, 5.05f, kBird));
  // An icicle can hang under each floor's bricks: under floor 8's (row 33, y 2.64 to 2.72).
  EXPECT_TRUE(p.Shows(-0.9f, 2.56f, 0.9f, 2.64f, kIcicle));
  EXPECT_FALSE(p.Shows(-0.9f, 2.75f, 0.9f, 3.0f, kIcicle));
}

TEST(LevelPicture, LeavesTheRunAsItWas) {
  auto dump = [](const std::vector<std::string>& more) {
    const std::string dir = apptest::FreshDir("level_picture_run");
    std::vector<std::string> args = {
        "--headless", "--frames", "30",     "--seed",          "1", "--scene", "3",
        "--data-dir", dir,        "--dump", dir + "/dump.json"};
    args.insert(args.end(), more.begin(), more.end());
    const apptest::Result r = apptest::RunGame(args);
    EXPECT_EQ(r.status, 0) << r.err;
    json d = json::parse(testsupport::ReadAll(dir + "/dump.json"));
    d.erase("realTime");
    return d;
  };
  const std::string png = apptest::FreshDir("level_picture_png") + "/3.png";
  EXPECT_EQ(dump({"--level-picture", png}), dump({}));
}

TEST(LevelPicture, OfASceneThatIsNoLevelIsRefusedAndWritesNothing) {
  const std::string dir = apptest::FreshDir("level_picture_menu");
  const apptest::Result r = apptest::RunGame(
      {"--scene", "Entry", "--level-picture", dir + "/menu.png", "--data-dir", dir});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("\"Entry\" is no level"), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists(dir + "/menu.png"));
}

}  // namespace
