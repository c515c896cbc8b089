/*
 * Builds the overlay as a list of interface draws, appended from back to front: full-canvas
 * backdrop, panel, texts, close button and, if asked for, the focus corners. Positions are in
 * canvas units with y growing upwards, so the title at 640 stands above the status line at 420.
 * The button's rectangle comes from AdCloseButton, and its label and corners are placed relative
 * to it.
 */
#include "app/AdOverlayDraw.h"

#include <cmath>
#include <string>

#include "engine/render/SpriteLibrary.h"

namespace app {

using engine::Color;
using engine::Rect;
using engine::render::TextAlignment;
using engine::render::UiDraw;
using engine::render::UiKind;

namespace {

UiDraw Solid(Rect r, Color c) {
  UiDraw d;
  d.rect = r;
  d.kind = UiKind::Solid;
  d.color = c;
  return d;
}

UiDraw Text(Rect r, std::string text, float size, Color c) {
  UiDraw d;
  d.rect = r;
  d.kind = UiKind::Text;
  d.text = std::move(text);
  d.fontSize = size;
  d.color = c;
  d.alignment = TextAlignment::Center;
  return d;
}

}  // namespace

void DrawAdOverlay(const engine::ads::AdOverlay& overlay, engine::Vec2 canvasSize,
                   const engine::render::SpriteLibrary& sprites, bool focusShown,
                   engine::render::DrawList& frame) {
  if (!overlay.active) return;
  const Color ink{1, 1, 1, 1};
  // Centres the 1200-wide panel: a canvas 1920 wide gives 360. The vertical positions are fixed,
  // and 240 to 840 is centred on a height of 1080.
  const float left = (canvasSize.x - 1200) / 2;
  frame.ui.push_back(Solid({0, 0, canvasSize.x, canvasSize.y}, {0.06f, 0.08f, 0.16f, 1}));
  frame.ui.push_back(Solid({left, 240, 1200, 600}, {0.14f, 0.32f, 0.52f, 1}));
  frame.ui.push_back(Text({left, 640, 1200, 120}, "ADVERTISEMENT", 96, ink));
  std::string line;
  // Rounding up keeps the count from reaching 0 early: 4.2 seconds left reads 5, and 0.3 still
  // reads 1.
  if (overlay.kind == engine::ads::AdKind::Rewarded)
    line = overlay.rewardEarned()
               ? "REWARD EARNED"
               : "REWARD IN " + std::to_string(static_cast<int>(std::ceil(overlay.secondsLeft)));
  else
    line = "CLOSE TO GO ON";
  frame.ui.push_back(Text({left, 420, 1200, 100}, line, 72, ink));
  const Rect close = engine::ads::AdCloseButton(canvasSize);
  frame.ui.push_back(Solid(close, {0.85f, 0.2f, 0.2f, 1}));
  frame.ui.push_back(Text({close.x, close.y + 20, close.w, 100}, "X", 96, ink));
  if (!focusShown) return;
  // The focus's corners, as the scenes' own highlights draw them: 40 units, 12 outside the button.
  constexpr float kCorner = 40, kMargin = 12;
  // The far corners subtract their own size, because a rectangle starts at its lower left. With
  // close.x 100 and close.w 140, x1 is 212, and the corner ends at 252, 12 past the button.
  const float x0 = close.x - kMargin, x1 = close.x + close.w + kMargin - kCorner;
  const float y0 = close.y - kMargin, y1 = close.y + close.h + kMargin - kCorner;
  const struct {
    const char* sprite;
    float x, y;
  } corners[] = {{"hud/FocusCorner", x0, y1},
                 {"hud/FocusCornerTR", x1, y1},
                 {"hud/FocusCornerBL", x0, y0},
                 {"hud/FocusCornerBR", x1, y0}};
  for (const auto& c : corners) {
    UiDraw d;
    d.rect = {c.x, c.y, kCorner, kCorner};
    d.kind = UiKind::Image;
    d.color = ink;
    d.image = sprites.FindFrame(c.sprite);
    // A corner whose sprite is not found is left out.
    if (d.image) frame.ui.push_back(d);
  }
}

}  // namespace app
