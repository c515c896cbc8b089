#pragma once
// The buttons the interface shows now, in the order touches look through them (the last on top):
// each one's path, its picture's rectangle and the area a finger finds it in, with the canvas's
// size, all in canvas units with y up. What the page's tests measure against a fingertip.
#include <nlohmann/json.hpp>

namespace engine {
class World;
}  // namespace engine

namespace app {

nlohmann::ordered_json ButtonsShown(engine::World& w);

}  // namespace app
