// The frame's picture gathered from a small scene: which sprites, tile cells and interface parts
// it holds, and that the picture drawn from it shows them.
#include "engine/render/Presentation.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <utility>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderScene.h"
#include "engine/render/ScratchDir.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/sdl/SdlSurfaceScreen.h"
#include "engine/tiles/TileMap.h"
#include "engine/ui/Widgets.h"

namespace rendertest {
namespace {

using engine::Int3;
using engine::Vec2;
using engine::render::DrawList;
using engine::render::SpriteDraw;
using engine::render::UiDraw;
using engine::render::UiKind;
using engine::tiles::TileMap;

class PresentationTest : public RenderScene {
 protected:
  void SetUp() override { Open("Sprites"); }

  // The drawn sprites that use `frame` ("<sheet>/<frame>").
  static std::vector<SpriteDraw> Using(const DrawList& list, const std::string& frame) {
    std::vector<SpriteDraw> out;
    for (const auto& s : list.sprites)
      if (s.frame && s.frame->Reference() == frame) out.push_back(s);
    return out;
  }
  void PaintBricks(std::initializer_list<Int3> cells) {
    auto& bricks = Get<TileMap>("Grid/Bricks");
    for (const Int3& c : cells) bricks.SetTile(c, bricks.FindTile("brick"));
  }
  // The cells of the drawn bricks, from where their pictures stand.
  std::set<std::pair<int, int>> DrawnBricks(const DrawList& list) {
    std::set<std::pair<int, int>> cells;
    for (const auto& s : Using(list, "things/brick")) {
      const Int3 c = Get<TileMap>("Grid/Bricks").WorldToCell({s.position.x, s.position.y, 0});
      cells.insert({c.x, c.y});
      EXPECT_EQ(s.sortingOrder, -5);
    }
    return cells;
  }
};

TEST_F(PresentationTest, HoldsShownSpritesOfActiveObjectsWithTheirPlacement) {
  const DrawList list = Draw();
  EXPECT_EQ(list.camera.center, (Vec2{0, 0}));  // the tagged camera, not the one made first
  EXPECT_EQ(list.camera.orthoSize, 1);
  EXPECT_EQ(list.clear, (engine::Color{0.1f, 0.2f, 0.3f, 1}));

  const auto climber = Using(list, "things/climb1");
  ASSERT_EQ(climber.size(), 1u);
  EXPECT_EQ(climber[0].position, (Vec2{0.5f, 0.25f}));
  EXPECT_EQ(climber[0].sortingOrder, 10);

  const auto pins = Using(list, "things/pin");
  ASSERT_EQ(pins.size(), 2u);
  EXPECT_NEAR(pins[0].position.x, -1.2f, 1e-6);
  EXPECT_EQ(pins[0].scale, (Vec2{-1, 1}));
  EXPECT_NEAR(pins[1].rotationDegrees, 90, 1e-4);
  EXPECT_EQ(pins[1].tint, (engine::Color{1, 0.5f, 0.5f, 1}));

  // "Hidden" is switched off and "Off" is inactive; the one steel sprite left is the masked one.
  const auto steel = Using(list, "things/steel");
  ASSERT_EQ(steel.size(), 1u);
  ASSERT_NE(steel[0].mask, nullptr);
  EXPECT_EQ(steel[0].mask->Reference(), "things/mask");
  EXPECT_EQ(steel[0].maskPosition, (Vec2{-0.5f, 0.5f}));
  EXPECT_EQ(steel[0].position, (Vec2{-0.5f, 0.52f}));

  // A mask that shows nothing hides its sprite altogether.
  Find("Shape").SetActive(false);
  EXPECT_TRUE(Using(Draw(), "things/steel").empty());
}

TEST_F(PresentationTest, ASpriteOrACameraMadeOrGoneInPlayCountsFromTheNextPicture) {
  ASSERT_EQ(Using(Draw(), "things/pin").size(), 2u);
  engine::Object& pin = world().NewObject("LatePin");
  world().Add<engine::render::SpriteRenderer>(pin).SetSprite("things/pin");
  world().Enter(pin);
  EXPECT_EQ(Using(Draw(), "things/pin").size(), 3u);

  // A tagged camera made in play takes over once the one before it is hidden.
  engine::Object& camera = world().NewObject("LateCamera");
  camera.SetTag("MainCamera");
  camera.SetPosition({2, 3, -10});
  world().Add<engine::render::Camera>(camera);
  world().Enter(camera);
  EXPECT_EQ(Draw().camera.center, (Vec2{0, 0}));
  Find("Main Camera").SetActive(false);
  EXPECT_EQ(Draw().camera.center, (Vec2{2, 3}));

  world().DestroyImmediate(pin);
  world().DestroyImmediate(camera);
  const DrawList list = Draw();
  EXPECT_EQ(Using(list, "things/pin").size(), 2u);
  EXPECT_EQ(list.camera.center, (Vec2{5, 5}));  // the side camera, untagged, made first
}

TEST_F(PresentationTest, HoldsOnlyTheTileCellsInView) {
  // The view spans x -1.78..1.78 and y -1..1: cells -23..22 across and -13..12 up.
  PaintBricks({{0, 0}, {22, 12}, {-23, -13}, {0, -13}, {23, 0}, {0, 13}, {0, -14}, {400, 400}});
  EXPECT_EQ(DrawnBricks(Draw()),
            (std::set<std::pair<int, int>>{{0, 0}, {22, 12}, {-23, -13}, {0, -13}}));

  // The cells follow the view as the camera rises.
  Find("Main Camera").SetPosition({0, 0.16f, -10});
  EXPECT_EQ(DrawnBricks(Draw()), (std::set<std::pair<int, int>>{{0, 0}, {22, 12}, {0, 13}}));

  // Each tile's picture sits on its cell.
  const auto bricks = Using(Draw(), "things/brick");
  ASSERT_FALSE(bricks.empty());
  const auto origin = std::find_if(bricks.begin(), bricks.end(), [](const SpriteDraw& s) {
    return s.position.x < 0.1f && s.position.y < 0.1f;
  });
  ASSERT_NE(origin, bricks.end());
  EXPECT_NEAR(origin->position.x, 0.04f, 1e-6);
  EXPECT_NEAR(origin->position.y, 0.04f, 1e-6);
}

TEST_F(PresentationTest, EachTileCellShowsItsOwnTilesPicture) {
  // Bricks and steel mixed along a row and back again: each cell keeps its own tile's picture.
  auto& bricks = Get<TileMap>("Grid/Bricks");
  const char* pattern = "bsbbssbsbbbsssbs";
  std::set<std::pair<int, int>> brick, steel;
  for (int x = 0; pattern[x]; ++x) {
    const bool isBrick = pattern[x] == 'b';
    bricks.SetTile({x - 8, 2, 0}, bricks.FindTile(isBrick ? "brick" : "steel"));
    (isBrick ? brick : steel).insert({x - 8, 2});
  }
  const DrawList list = Draw();
  EXPECT_EQ(DrawnBricks(list), brick);
  std::set<std::pair<int, int>> drawnSteel;
  for (const auto& s : list.sprites) {
    if (!s.frame || s.sortingOrder != -5 || s.frame->Reference() == "things/brick") continue;
    const Int3 c = bricks.WorldToCell({s.position.x, s.position.y, 0});
    drawnSteel.insert({c.x, c.y});
    EXPECT_EQ(s.frame->Reference(), "things/steel");
  }
  EXPECT_EQ(drawnSteel, steel);
}

TEST_F(PresentationTest, HoldsTheInterfaceInItsCanvasRectangles) {
  const DrawList list = Draw();
  ASSERT_EQ(list.ui.size(), 3u);  // "Gone" is inactive

  const UiDraw& level = list.ui[0];
  EXPECT_EQ(level.kind, UiKind::Text);
  EXPECT_EQ(level.text, "MOUNTAIN 1");
  EXPECT_EQ(level.fontSize, 60);
  EXPECT_EQ(level.alignment, engine::render::TextAlignment::Center);
  // Anchored to the top middle, pivot on its top edge, 20 below the top.
  EXPECT_EQ((std::array{level.rect.x, level.rect.y, level.rect.w, level.rect.h}),
            (std::array{660.0f, 980.0f, 600.0f, 80.0f}));

  // Stretched over the lower-left quarter, shrunk by its size and moved by its position.
  const UiDraw& panel = list.ui[1];
  EXPECT_EQ(panel.kind, UiKind::Solid);
  EXPECT_EQ((std::array{panel.rect.x, panel.rect.y, panel.rect.w, panel.rect.h}),
            (std::array{10.0f, 10.0f, 860.0f, 500.0f}));

  // A child anchors to its parent's rectangle: the panel's top-right corner.
  const UiDraw& knob = list.ui[2];
  EXPECT_EQ(knob.kind, UiKind::Image);
  EXPECT_EQ(knob.image->Reference(), "things/brick");
  EXPECT_EQ((std::array{knob.rect.x, knob.rect.y, knob.rect.w, knob.rect.h}),
            (std::array{815.0f, 475.0f, 50.0f, 30.0f}));

  // A held button shows its pressed picture.
  Get<engine::ui::Button>("HUD/Panel/Knob").held = 1;
  EXPECT_EQ(Draw().ui[2].image->Reference(), "things/steel");
  Get<engine::ui::Image>("HUD/Panel/Knob").enabled = false;
  EXPECT_EQ(Draw().ui.size(), 2u);
}

TEST_F(PresentationTest, AScreenshotOfTheSceneShowsItsSprites) {
  PaintBricks({{0, 0}, {1, 0}});
  engine::sdl::SdlSurfaceScreen screen(*sprites);
  screen.Present(Draw());
  // Output pixels are three world pixels per 0.01 units; the view's centre is at (534, 300).
  auto at = [&](float x, float y) {
    return screen.PixelAt(static_cast<int>(534 + 300 * x), static_cast<int>(300 - 300 * y));
  };
  const SDL_Color climber = at(0.5f, 0.25f);
  EXPECT_EQ((std::array{climber.r, climber.g, climber.b}), (std::array<Uint8, 3>{220, 40, 40}));
  const SDL_Color brick = at(0.1f, 0.04f);
  EXPECT_EQ((std::array{brick.r, brick.g, brick.b}), (std::array<Uint8, 3>{210, 120, 40}));
  const SDL_Color sky = at(1.5f, 0.5f);
  EXPECT_EQ((std::array{sky.r, sky.g, sky.b}), (std::array<Uint8, 3>{26, 51, 77}));

  engine::render::testing::ScratchDir dir;
  const std::string file = (dir.Path() / "scene.png").string();
  ASSERT_TRUE(screen.SaveScreenshot(file));
  SDL_Surface* saved = IMG_Load(file.c_str());
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->w, 1068);
  SDL_FreeSurface(saved);
}

}  // namespace
}  // namespace rendertest
