#pragma once
// A level's own source, laid over the scene that every level shares, gives the level's scene
// before the level builder makes its floors. The source is JSON (comments allowed):
//
//   "caveTypes": [0, 1, 2, ...]   cave type of each floor, lowest first (0 grass, 1 dirt, 2 ice);
//                                 their number is the floor count
//   "bonusItem": {"name": N, "value": V}
//                                 the bonus stage's item: its object is named N and shows the
//                                 picture "world/N" (the tally finds the picture by that name)
//   "monsters": [{"floor": F, "x": X, "moveLeft": B, "name": N}, ...]
//                                 copies of the template "Monster", resting on floor F
//   "birds": [{"name": N, "speed": S, "scale": [sx, sy], "routes": [{"name": R, "points":
//              [[x, y] x4]}, ...]}, ...]
//                                 route birds with their own circuits of Bezier curves; the bird's
//                                 body comes from the template "RouteBird"
//   "set": {"Path/To/Object": {"position": [...], "Kind": {"field": value, ...}}, ...}
//                                 any other field of the shared scene
//   "objects": [...]              any other objects, as a scene file writes them
//
// The level's creatures and objects go in before the climber's object, so that their per-frame
// steps come before the climber's.
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace levelscene {

using Json = nlohmann::ordered_json;

// A fault in the source or the base: what() names the file and what is wrong.
struct SourceError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Inputs {
  Json base;               // the shared scene
  Json source;             // the level's own
  std::string sourceFile;  // named in errors
  std::string mapFile;     // the grid's map, relative to the assets folder ("maps/4.tmj")
  Json routeBirdTemplate;  // the template "RouteBird"
};

// Reads a JSON file that may hold // and /* */ comments. Throws SourceError.
Json ReadJsonFile(const std::string& file);

// The level's scene: the base with the source laid over it. Throws SourceError.
Json LayOver(const Inputs& in);

}  // namespace levelscene
