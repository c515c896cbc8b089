#pragma once
// Draws a short notice to the player (a save the disk refused) over everything else.
#include <string>

#include "engine/core/Display.h"
#include "engine/render/DrawList.h"

namespace app {

// Appends a band with `text` at the bottom of the world's view on the interface canvas of
// `display`, between the touch buttons, when the text is not empty.
void DrawNotice(const std::string& text, const engine::Display& display,
                engine::render::DrawList& frame);

}  // namespace app
