#pragma once
// The game's project settings (assets/settings.json): collision layers and which layers meet, the
// advertising unit identifiers and the privacy-policy address.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct ProjectSettings {
  std::vector<std::string> layers;  // index = layer number (at most 16)
  // Pairs of layer names that do NOT meet; every other pair meets.
  std::vector<std::pair<std::string, std::string>> ignoredPairs;
  std::string interstitialAdUnit;
  std::string rewardedAdUnit;
  std::string privacyPolicyUrl;
  float gravity = -9.81f;

  int LayerIndex(const std::string& name) const;  // -1 when unknown
  uint32_t MaskOf(const std::vector<std::string>& names, std::string* unknown = nullptr) const;

  // Reads the settings file; throws std::runtime_error naming the file and the fault.
  static ProjectSettings Load(const std::string& path);
};

}  // namespace engine
