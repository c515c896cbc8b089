#include "flow/PlayerPrefs.h"

#include <nlohmann/json.hpp>

#include "engine/core/Display.h"
#include "engine/core/Platform.h"
#include "engine/core/Services.h"
#include "engine/platform/Log.h"

namespace game {

namespace {

// The real file is a few dozen bytes.
constexpr size_t kMaxPrefsBytes = 16 * 1024;

}  // namespace

PlayerPrefs PlayerPrefs::Load(const engine::Services& services) {
  PlayerPrefs prefs;
  if (!services.platform) return prefs;
  const auto bytes =
      services.platform->Files().Read(Path(services.platform->DataDir()), kMaxPrefsBytes);
  if (!bytes) return prefs;
  const nlohmann::json j = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
  if (!j.is_object()) return prefs;
  if (const auto it = j.find("learned"); it != j.end() && it->is_array())
    for (const auto& topic : *it)
      if (topic.is_string()) prefs.learned.insert(topic.get<std::string>());
  if (const auto it = j.find("reducedMotion"); it != j.end() && it->is_boolean())
    prefs.reducedMotion = it->get<bool>();
  return prefs;
}

void PlayerPrefs::Save(const engine::Services& services, const PlayerPrefs& prefs) {
  if (!services.platform) return;
  nlohmann::json j = nlohmann::json::object();
  j["learned"] = prefs.learned;
  if (prefs.reducedMotion) j["reducedMotion"] = *prefs.reducedMotion;
  const std::string text = j.dump() + "\n";
  const std::string path = Path(services.platform->DataDir());
  // Refused (a full disk), they are kept for the run and written once they can be.
  const auto refused =
      services.platform->Files().Replace(path, std::vector<uint8_t>(text.begin(), text.end()));
  if (refused && services.log)
    services.log->Write("Could not keep the player's settings in " + path + ": " + refused->why +
                        "; keeping them to try again");
}

bool PlayerPrefs::ReducedMotion(const engine::Services& services) const {
  if (reducedMotion) return *reducedMotion;
  return services.display && services.display->reducedMotion;
}

}  // namespace game
