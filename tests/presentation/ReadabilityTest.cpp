// What a player reads, measured on the drawn pictures of the game's own scenes (run in process on
// the game's assets, drawn as the headless screenshots are): every text stands at least 4.5:1
// against the pixels behind it or is outlined in a colour that does; ice bricks stand out from
// every mountain's sky; and nothing of the world shows inside the HUD's labels or its timer.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Settings.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Presentation.h"
#include "engine/render/ScreenLayout.h"
#include "engine/render/SpriteSheet.h"
#include "engine/sdl/SdlSurfaceScreen.h"
#include "engine/ui/RectTransform.h"
#include "flow/SaveData.h"
#include "player/Player.h"
#include "presentation/CanvasManager.h"
#include "support/HeadlessGame.h"

namespace leveltest {
namespace {

using engine::Color;
using engine::render::DrawList;
using engine::render::UiDraw;
using engine::render::UiKind;

constexpr int kWidth = 1068, kHeight = 600;

// The relative luminance and contrast ratio of the web's accessibility rules.
double Luminance(double r, double g, double b) {
  auto lin = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
  return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}
double Luminance(const SDL_Color& c) {
  return Luminance(c.r / 255.0, c.g / 255.0, c.b / 255.0);
}
double Luminance(const Color& c) {
  return Luminance(c.r, c.g, c.b);
}
double Contrast(double a, double b) {
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

struct Picture {
  std::vector<SDL_Color> px;
  SDL_Color At(int x, int y) const { return px[static_cast<size_t>(y) * kWidth + x]; }
};

struct Readability : ::testing::Test, testsupport::HeadlessGame {
  Readability() { AsShipped(FROSTPEAK_ASSET_DIR); }

  DrawList List() { return engine::render::BuildDrawList(world(), *sprites, time().time()); }

  Picture Draw(const DrawList& list) {
    engine::sdl::SdlSurfaceScreen screen(*sprites, kWidth, kHeight);
    screen.Present(list);
    Picture p;
    p.px.reserve(static_cast<size_t>(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) p.px.push_back(screen.PixelAt(x, y));
    return p;
  }

  // Every text of the scene's picture: one drawn without it shows what is behind it. An outlined
  // text (its copies in one colour round it) must stand 4.5:1 against its outline; any other, at
  // every pixel of its glyphs, against the pixel behind.
  void ExpectTextsReadable(const std::string& where) {
    const DrawList list = List();
    const Picture with = Draw(list);
    int texts = 0;
    for (size_t i = 0; i < list.ui.size();) {
      if (list.ui[i].kind != UiKind::Text || list.ui[i].text.empty()) {
        ++i;
        continue;
      }
      size_t end = i + 1;
      while (end < list.ui.size() && list.ui[end].kind == UiKind::Text &&
             list.ui[end].text == list.ui[i].text)
        ++end;
      const UiDraw& text = list.ui[end - 1];
      ++texts;
      if (end - i > 1) {
        const double ratio = Contrast(Luminance(text.color), Luminance(list.ui[i].color));
        EXPECT_GE(ratio, 4.5) << where << ": \"" << text.text << "\" against its outline";
      } else {
        DrawList without = list;
        without.ui.erase(without.ui.begin() + static_cast<std::ptrdiff_t>(i),
                         without.ui.begin() + static_cast<std::ptrdiff_t>(end));
        const Picture behind = Draw(without);
        double worst = 100;
        int glyphPixels = 0;
        for (size_t k = 0; k < with.px.size(); ++k) {
          const SDL_Color a = with.px[k], b = behind.px[k];
          if (a.r == b.r && a.g == b.g && a.b == b.b) continue;
          ++glyphPixels;
          worst = std::min(worst, Contrast(Luminance(text.color), Luminance(b)));
        }
        EXPECT_GT(glyphPixels, 0) << where << ": \"" << text.text << "\" is not drawn";
        EXPECT_GE(worst, 4.5) << where << ": \"" << text.text << "\" against what is behind it";
      }
      i = end;
    }
    EXPECT_GT(texts, 0) << where;
  }
};

TEST_F(Readability, EveryTextOfTheTallyTheHudAndTheLevelsReadsAgainstWhatIsBehindIt) {
  // The tally after a level won with the winner bonus, and after a game over on level 3 with
  // the offer of an advertisement.
  game::CanvasManager::winnerBonus = true;
  Open("LevelEndScene");
  Seconds(4);
  ExpectTextsReadable("the tally, won");
  testsupport::ResetGameState();
  Build();
  game::SaveData::SaveGame(DataDir(), game::GameData{3, 0, 0}, log);
  game::Player::life = -1;
  Open("LevelEndScene");
  Seconds(4);
  ExpectTextsReadable("the tally, game over");
  for (const char* level : {"1", "2", "3", "4", "5", "6", "7", "8"}) {
    Open(level);
    Frames(2);
    ExpectTextsReadable(std::string("level ") + level);
  }
}

// Every mountain's ice bricks, seen with the camera at each floor: a brick stands 3:1 against the
// sky behind it, by its outline (its top row) or by its body (its middle).
TEST_F(Readability, IceBricksStandOutFromEveryMountainsSky) {
  for (const char* level : {"1", "2", "3", "4", "5", "6", "7", "8"}) {
    Open(level);
    Frames(2);
    engine::Object& camera = Find("Main Camera");
    int bricks = 0;
    for (float y = -0.21f; y <= 2.7f; y += 0.48f) {
      camera.SetPosition({0, y, -10});
      const DrawList list = List();
      DrawList sky = list;
      sky.sprites.clear();
      sky.ui.clear();
      const Picture drawn = Draw(list), behind = Draw(sky);
      const float scale = static_cast<float>(kHeight) / engine::render::kWorldTargetHeight;
      for (const auto& s : list.sprites) {
        if (!s.frame || s.frame->name != "IceBrick") continue;
        const auto placed =
            engine::render::PlaceSprite(*s.frame, s.position, s.scale, 0, list.camera);
        const int x0 = static_cast<int>(placed.dest.x * scale);
        const int y0 = static_cast<int>(placed.dest.y * scale);
        const int w = static_cast<int>(placed.dest.w * scale);
        const int h = static_cast<int>(placed.dest.h * scale);
        if (x0 < 0 || y0 < 0 || x0 + w > kWidth || y0 + h > kHeight) continue;
        ++bricks;
        const int mx = x0 + w / 2, my = y0 + h / 2;
        const double sky0 = Luminance(behind.At(mx, y0)), skyMid = Luminance(behind.At(mx, my));
        const double rim = Contrast(Luminance(drawn.At(mx, y0)), sky0);
        const double body = Contrast(Luminance(drawn.At(mx, my)), skyMid);
        EXPECT_GE(std::max(rim, body), 3.0)
            << "level " << level << ", camera at " << y << ": rim " << rim << ", body " << body;
      }
    }
    EXPECT_GT(bricks, 0) << "level " << level << " shows no ice bricks";
  }
}

// The HUD's labels and the timer cover what lies under them: drawn with the world's sprites and
// tiles and without them, the pixels inside their boxes are the same. Level 3's floors have
// icicles hanging under the floor at the top of the view.
TEST_F(Readability, NothingOfTheWorldShowsInsideTheHudsLabelsOrTheTimer) {
  for (const char* level : {"1", "3", "8"}) {
    Open(level);
    Frames(2);
    engine::Object& camera = Find("Main Camera");
    for (float y = -0.21f; y <= 2.7f; y += 0.24f) {
      camera.SetPosition({0, y, -10});
      const DrawList list = List();
      DrawList bare = list;
      // The timer's plate and digits are sprites of their own, above the world.
      std::erase_if(bare.sprites, [](const auto& s) { return s.sortingOrder < 29; });
      const Picture drawn = Draw(list), alone = Draw(bare);
      const auto fit = engine::render::FitCanvas({kWidth, kHeight});
      auto expectSame = [&](engine::render::PixelRect r, const std::string& what) {
        // Edges on whole pixels, as the drawing snaps them.
        const int x0 = static_cast<int>(std::round(r.x)),
                  x1 = static_cast<int>(std::round(r.x + r.w));
        const int y0 = static_cast<int>(std::round(r.y)),
                  y1 = static_cast<int>(std::round(r.y + r.h));
        int differ = 0;
        for (int py = y0; py < y1; ++py)
          for (int px = x0; px < x1; ++px) {
            const SDL_Color a = drawn.At(px, py), b = alone.At(px, py);
            if (a.r != b.r || a.g != b.g || a.b != b.b) ++differ;
          }
        EXPECT_EQ(differ, 0) << "level " << level << ", camera at " << y << ": " << what;
      };
      for (const char* label : {"Canvas/LevelText", "Canvas/Score"}) {
        const engine::Rect r = CanvasRect(label);
        expectSame(engine::render::CanvasToOutput(r, fit, {kWidth, kHeight}), label);
      }
      // The timer's box, inside the plate's rounded corners.
      for (const auto& s : list.sprites) {
        if (!s.frame || s.frame->name != "LabelPlate") continue;
        const auto placed =
            engine::render::PlaceSprite(*s.frame, s.position, s.scale, 0, list.camera);
        const float k = static_cast<float>(kHeight) / engine::render::kWorldTargetHeight;
        expectSame({(placed.dest.x + 2) * k, (placed.dest.y + 2) * k, (placed.dest.w - 4) * k,
                    (placed.dest.h - 4) * k},
                   "the timer");
      }
    }
  }
}

}  // namespace
}  // namespace leveltest
