// Level 1 drawn as a headless screenshot is drawn (the same screen and drawing code) on phones at
// their CSS size and at twice and three times it, a desktop, a tablet and a wide desktop: the
// world fills the screen's height or width, and the climber is drawn as tall as that allows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Settings.h"
#include "engine/render/Presentation.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteSheet.h"
#include "engine/sdl/SdlSurfaceScreen.h"
#include "support/HeadlessGame.h"

namespace leveltest {
namespace {

struct Drawn {
  int top = -1, bottom = -1;  // the rows where the two pictures differ
};

// The rows in which two pictures of one size differ.
Drawn Difference(SDL_Surface* a, const std::vector<Uint32>& b) {
  Drawn d;
  for (int y = 0; y < a->h; ++y) {
    const auto* row =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(a->pixels) + y * a->pitch);
    if (!std::equal(row, row + a->w, b.begin() + static_cast<ptrdiff_t>(y) * a->w)) {
      if (d.top < 0) d.top = y;
      d.bottom = y;
    }
  }
  return d;
}

std::vector<Uint32> Pixels(SDL_Surface* s) {
  std::vector<Uint32> out(static_cast<size_t>(s->w) * static_cast<size_t>(s->h));
  for (int y = 0; y < s->h; ++y) {
    const auto* row =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    std::copy(row, row + s->w, out.begin() + static_cast<ptrdiff_t>(y) * s->w);
  }
  return out;
}

TEST(ScreenFill, TheClimberIsDrawnAsTallAsTheWorldsHeightAllowsOnEveryScreen) {
  testsupport::HeadlessGame g;
  g.AsShipped(FROSTPEAK_ASSET_DIR);
  g.Open("1");
  g.Frames(2);
  auto& climber = g.Get<engine::render::SpriteRenderer>("Climber");
  auto& mirror = g.Get<engine::render::SpriteRenderer>("ClimberMirror");
  const engine::render::SpriteFrame* frame = g.sprites->FindFrame(climber.sprite.path);
  ASSERT_NE(frame, nullptr);
  // The world is drawn 100 pixels a unit before it is enlarged.
  const float worldPixels = frame->SizeInUnits().y * 100;

  const struct {
    int w, h;
  } screens[] = {{844, 390}, {1688, 780}, {1920, 1080}, {2532, 1170}, {1024, 768}, {2560, 1080}};
  for (const auto& s : screens) {
    const std::string name = std::to_string(s.w) + "x" + std::to_string(s.h);
    g.display.outputSize = {static_cast<float>(s.w), static_cast<float>(s.h)};
    engine::sdl::SdlSurfaceScreen screen(*g.sprites, s.w, s.h);
    climber.enabled = mirror.enabled = true;
    screen.Present(engine::render::BuildDrawList(g.world(), *g.sprites, 0));
    const std::vector<Uint32> with = Pixels(screen.Surface());
    climber.enabled = mirror.enabled = false;
    screen.Present(engine::render::BuildDrawList(g.world(), *g.sprites, 0));
    const Drawn d = Difference(screen.Surface(), with);
    ASSERT_GE(d.top, 0) << name << ": the climber is not drawn";
    // As far as a 16:9 view 200 world pixels high fits the screen: its height on a wide screen,
    // its width on a narrow one.
    const float fits = std::min(static_cast<float>(s.w) / (200 * 16.0f / 9), s.h / 200.0f);
    const float tall = static_cast<float>(d.bottom - d.top + 1);
    EXPECT_GE(tall, 0.9f * worldPixels * fits)
        << name << ": drawn " << tall << " pixels tall of the " << worldPixels * fits
        << " the screen allows";
    EXPECT_LE(tall, worldPixels * fits + 2) << name;
  }
}

}  // namespace
}  // namespace leveltest
