/*
 * Reads the project settings from JSON into a plain struct and turns layer names into indices and
 * bit masks. Load checks strictly, so a misspelt key or an unknown layer in a pair stops loading
 * instead of being ignored. Its errors are rethrown as std::runtime_error with the path in front.
 */
#include "engine/core/Settings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace engine {

// With duplicate names the lowest index wins.
int ProjectSettings::LayerIndex(const std::string& name) const {
  for (size_t i = 0; i < layers.size(); ++i)
    if (layers[i] == name) return static_cast<int>(i);
  return -1;
}

// Sets bit i for layer i: with layers A, B, C, the names A and C give 1 | 4 = 5. Unknown names add
// no bit, and unknown receives the last of them.
uint32_t ProjectSettings::MaskOf(const std::vector<std::string>& names,
                                 std::string* unknown) const {
  uint32_t bits = 0;
  for (const auto& n : names) {
    int i = LayerIndex(n);
    if (i < 0) {
      if (unknown) *unknown = n;
      continue;
    }
    bits |= 1u << i;
  }
  return bits;
}

ProjectSettings ProjectSettings::Load(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error(path + ": cannot open the settings file");
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(in);
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error(path + ": not valid JSON: " + e.what());
  }
  ProjectSettings s;
  try {
    for (auto it = j.begin(); it != j.end(); ++it) {
      static const char* known[] = {"comment", "layers", "layersThatDoNotMeet",
                                    "gravity", "ads",    "privacyPolicyUrl"};
      bool ok = false;
      for (const char* k : known) ok = ok || it.key() == k;
      if (!ok) throw std::runtime_error("unknown setting \"" + it.key() + "\"");
    }
    s.layers = j.at("layers").get<std::vector<std::string>>();
    if (s.layers.size() > 16) throw std::runtime_error("more than 16 layers");
    for (auto& p : j.value("layersThatDoNotMeet", nlohmann::json::array()))
      s.ignoredPairs.emplace_back(p.at(0).get<std::string>(), p.at(1).get<std::string>());
    // Runs after layers is filled, because LayerIndex searches that list.
    for (auto& [a, b] : s.ignoredPairs)
      if (s.LayerIndex(a) < 0 || s.LayerIndex(b) < 0)
        throw std::runtime_error("layersThatDoNotMeet names an unknown layer: " + a + ", " + b);
    s.gravity = j.value("gravity", -9.81f);
    if (j.contains("ads")) {
      s.interstitialAdUnit = j["ads"].value("interstitialUnit", "");
      s.rewardedAdUnit = j["ads"].value("rewardedUnit", "");
    }
    s.privacyPolicyUrl = j.value("privacyPolicyUrl", "");
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error(path + ": " + e.what());
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(path + ": " + e.what());
  }
  return s;
}

}  // namespace engine
