#pragma once
// What the app runs on the scene each frame to show it: the animators step on after the frame's
// behaviours, then the frame's picture is gathered from the scene's sprites, tile maps and
// interface.
#include "engine/render/DrawList.h"

namespace engine {
class World;
}

namespace engine::render {

class SpriteLibrary;

// Advances every animator of an active object by `dt` seconds of game time, in creation order.
void AdvanceAnimators(World& w, float dt);

// The main camera's view of the scene: every shown sprite of an active object (masked ones with
// their mask's shape), the tile cells in view, and every canvas's images and text labels over
// them, laid out on the canvas of the scene's display. `gameTime` paces animated tiles.
DrawList BuildDrawList(World& w, const SpriteLibrary& sprites, double gameTime);
// The same into `list`, whose room is kept from one frame to the next.
void BuildDrawList(World& w, const SpriteLibrary& sprites, double gameTime, DrawList& list);

}  // namespace engine::render
