#pragma once
// --start-floor F, a development aid: the level begins with the climber standing on floor F (or
// at the entrance of the bonus stage) and the view where climbing there would have left it, so a
// floor can be tried without climbing up to it.
#include <string>

namespace engine {
class Engine;
class World;
}  // namespace engine

namespace app {

struct Options;

// Loads the run's first scene, then moves the climber and the camera to the start floor, if one
// is given. Throws std::runtime_error when the scene is no level or has no such floor.
void StartScene(engine::Engine& e, const Options& o);

// Empty when the scene is a level (it has a level builder and a climber); otherwise a line that
// says it is not, for the option OPTION that needs one.
std::string NotALevel(engine::World& w, const std::string& option);

// `floor` is a floor number ("1" is where the level starts) or "bonus". The scene is loaded and
// its start steps have not run yet.
void PlaceOnStartFloor(engine::World& w, const std::string& floor);

}  // namespace app
