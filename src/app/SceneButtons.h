#pragma once
// Every button of the scene, shown or not (a panel's buttons while it is closed too): each one's
// path, whether it is shown now and whether it is hidden by itself (not with its panel), its
// picture's rectangle and the area a finger finds it in, with the canvas's size, all in canvas
// units with y up. What the page's tests measure against a fingertip.
#include <nlohmann/json.hpp>

namespace engine {
class World;
}  // namespace engine

namespace app {

nlohmann::ordered_json SceneButtons(engine::World& w);

}  // namespace app
