#pragma once
// The state dump of a run (--dump): the scene, the frame count, the time scale, the process-wide
// values, the key-value store, the save record and every scene object with its components.
#include <nlohmann/json.hpp>
#include <string>

namespace engine {
class Engine;
class KeyValueStore;
}  // namespace engine

namespace app {

nlohmann::ordered_json StoreJson(const engine::KeyValueStore& store);
nlohmann::ordered_json SaveJson(const std::string& dataDir);
nlohmann::ordered_json SharedValuesJson();
// With the notice the player sees over the game, when one is up (a save the disk refused).
nlohmann::ordered_json StateDump(engine::Engine& e, const std::string& dataDir,
                                 const std::string& notice = "");

}  // namespace app
