#pragma once
// The state dump of a scene: every object's path, tag, active flag and world position, with each
// component's fields by name (through the same field list the scene files use).
#include <nlohmann/json.hpp>

namespace engine {

class World;

nlohmann::ordered_json DumpObjects(World& w);

}  // namespace engine
