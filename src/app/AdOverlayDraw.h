#pragma once
// Draws the built-in advertisement over everything else while one is up.
#include "engine/ads/AdOverlay.h"
#include "engine/render/DrawList.h"

namespace engine::render {
class SpriteLibrary;
}

namespace app {

// Appends the overlay's panel, texts and close button to `frame` when the overlay is active, laid
// out on an interface canvas of `canvasSize`: the backdrop covers it, the panel sits in its middle
// and the close button in its top-right corner, with the focus's corners from `sprites` around it
// when `focusShown` (it is the one button, so keys and gamepads press it).
void DrawAdOverlay(const engine::ads::AdOverlay& overlay, engine::Vec2 canvasSize,
                   const engine::render::SpriteLibrary& sprites, bool focusShown,
                   engine::render::DrawList& frame);

}  // namespace app
