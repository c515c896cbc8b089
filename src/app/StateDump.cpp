#include "app/StateDump.h"

#include "creatures/Timer.h"
#include "engine/core/Dump.h"
#include "engine/core/Engine.h"
#include "engine/platform/KeyValueStore.h"
#include "flow/SaveData.h"
#include "player/Player.h"
#include "presentation/CanvasManager.h"

namespace app {

using nlohmann::ordered_json;

ordered_json StoreJson(const engine::KeyValueStore& store) {
  ordered_json j = ordered_json::object();
  for (const auto& e : store.Keys()) {
    // Integers stay JSON numbers; a value of another kind is written from its text.
    if (e.value.kind == engine::StoreValue::Kind::Int)
      j[e.key] = e.value.intValue;
    else
      j[e.key] = e.value.text;
  }
  return j;
}

ordered_json SaveJson(const std::string& dataDir) {
  auto data = game::SaveData::LoadGame(dataDir);
  // Null tells a save that did not load from one holding zeros.
  if (!data) return nullptr;
  return {{"levelNo", data->levelNo}, {"highScore", data->highScore}, {"score", data->score}};
}

ordered_json SharedValuesJson() {
  return {{"life", game::Player::life},
          {"inBonusStage", game::Player::inBonusStage},
          {"levelCleared", game::Player::levelCleared},
          {"score", game::CanvasManager::score},
          {"winnerBonus", game::CanvasManager::winnerBonus},
          {"timer", game::Timer::timer}};
}

ordered_json StateDump(engine::Engine& e, const std::string& dataDir, const std::string& notice) {
  ordered_json j;
  j["scene"] = e.ActiveSceneName();
  j["frames"] = e.frameCount();
  j["timeScale"] = e.time().timeScale();
  j["gameTime"] = e.time().time();
  j["realTime"] = e.time().realtime();
  j["values"] = SharedValuesJson();
  j["store"] = e.services().store ? StoreJson(*e.services().store) : ordered_json(nullptr);
  j["save"] = SaveJson(dataDir);
  if (!notice.empty()) j["notice"] = notice;
  j["objects"] = e.hasWorld() ? engine::DumpObjects(e.world()) : ordered_json::array();
  return j;
}

}  // namespace app
