#pragma once
// Draws the built-in advertisement over everything else while one is up.
#include "engine/ads/AdOverlay.h"
#include "engine/render/DrawList.h"

namespace app {

// Appends the overlay's panel, texts and close button to `frame` when the overlay is active.
void DrawAdOverlay(const engine::ads::AdOverlay& overlay, engine::render::DrawList& frame);

}  // namespace app
