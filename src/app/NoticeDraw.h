#pragma once
// Draws a short notice to the player (a save the disk refused) over everything else.
#include <string>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace app {

// Appends a band with `text` at the bottom of an interface canvas of `canvasSize`, between the
// touch buttons, when the text is not empty.
void DrawNotice(const std::string& text, engine::Vec2 canvasSize, engine::render::DrawList& frame);

}  // namespace app
