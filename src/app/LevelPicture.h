#pragma once
// --level-picture FILE: the whole level in one PNG, for the level author. The level is drawn
// through the game's own drawing, view by view from the bottom of the start view up to the top
// of the highest view (CameraMovement's maxY), and marked over: the birds' routes as their route
// objects draw them (guide dots and handles) with the curve itself, the creatures' boxes, the
// bonus bird's flight line, and every place the icicle spawner can hang an icicle.
#include <string>

namespace engine {
class World;
namespace render {
class SpriteLibrary;
}
}  // namespace engine

namespace app {

// Returns "" when the picture was written, else why not. The scene is left as it was.
std::string WriteLevelPicture(engine::World& w, const engine::render::SpriteLibrary& sprites,
                              double gameTime, const std::string& pngFile);

}  // namespace app
