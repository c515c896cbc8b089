#include "engine/core/Settings.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

#include "engine/platform/Files.h"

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

namespace {

using nlohmann::json;

// "<file>: field <name>: <problem>", the form of every fault of the settings file.
[[noreturn]] void Fail(const std::string& path, const std::string& field,
                       const std::string& problem) {
  throw std::runtime_error(path + (field.empty() ? "" : ": field " + field) + ": " + problem);
}

const char* TypeName(const json& j) {
  if (j.is_boolean()) return "true or false";
  if (j.is_number()) return "a number";
  if (j.is_string()) return "a text";
  if (j.is_array()) return "a list";
  if (j.is_object()) return "an object";
  return "null";
}

std::string Text(const json& j, const std::string& path, const std::string& field) {
  if (!j.is_string()) Fail(path, field, std::string("expected a text, found ") + TypeName(j));
  return j.get<std::string>();
}

std::vector<std::string> Texts(const json& j, const std::string& path, const std::string& field,
                               size_t exactly = 0) {
  if (!j.is_array() || (exactly != 0 && j.size() != exactly))
    Fail(path, field,
         std::string("expected a list of ") + (exactly ? std::to_string(exactly) + " " : "") +
             "texts, found " + TypeName(j));
  std::vector<std::string> out;
  for (size_t i = 0; i < j.size(); ++i)
    out.push_back(Text(j[i], path, field + "[" + std::to_string(i) + "]"));
  return out;
}

}  // namespace

ProjectSettings ProjectSettings::Load(const std::string& path) {
  std::string why;
  const std::optional<std::string> text = ReadWholeText(path, kMaxTextFileBytes, &why);
  if (!text) Fail(path, "", "cannot read the settings file: " + why);
  json j;
  try {
    j = json::parse(*text);
  } catch (const json::exception& e) {
    Fail(path, "", std::string("not valid JSON: ") + e.what());
  }
  if (!j.is_object()) Fail(path, "", "expected an object of settings");
  for (auto it = j.begin(); it != j.end(); ++it) {
    static const char* known[] = {"comment", "layers", "layersThatDoNotMeet",
                                  "gravity", "ads",    "privacyPolicyUrl"};
    bool ok = false;
    for (const char* k : known) ok = ok || it.key() == k;
    if (!ok) Fail(path, "", "unknown setting \"" + it.key() + "\"");
  }
  ProjectSettings s;
  if (!j.contains("layers")) Fail(path, "layers", "missing");
  s.layers = Texts(j["layers"], path, "layers");
  if (s.layers.size() > 16) Fail(path, "layers", "more than 16 layers");
  if (j.contains("layersThatDoNotMeet")) {
    const json& pairs = j["layersThatDoNotMeet"];
    if (!pairs.is_array())
      Fail(path, "layersThatDoNotMeet",
           std::string("expected a list of pairs, found ") + TypeName(pairs));
    for (size_t i = 0; i < pairs.size(); ++i) {
      const std::string field = "layersThatDoNotMeet[" + std::to_string(i) + "]";
      const std::vector<std::string> pair = Texts(pairs[i], path, field, 2);
      if (s.LayerIndex(pair[0]) < 0 || s.LayerIndex(pair[1]) < 0)
        Fail(path, field, "names an unknown layer: " + pair[0] + ", " + pair[1]);
      s.ignoredPairs.emplace_back(pair[0], pair[1]);
    }
  }
  if (j.contains("gravity")) {
    const json& g = j["gravity"];
    if (!g.is_number())
      Fail(path, "gravity", std::string("expected a number, found ") + TypeName(g));
    const double d = g.get<double>();
    // Box2D asserts on a gravity it cannot hold; a hundred times Earth's is far beyond play.
    if (!(std::fabs(d) <= 1000)) Fail(path, "gravity", "outside -1000 to 1000");
    s.gravity = static_cast<float>(d);
  }
  if (j.contains("ads")) {
    const json& ads = j["ads"];
    if (!ads.is_object())
      Fail(path, "ads", std::string("expected an object, found ") + TypeName(ads));
    for (auto it = ads.begin(); it != ads.end(); ++it) {
      if (it.key() == "interstitialUnit")
        s.interstitialAdUnit = Text(*it, path, "ads.interstitialUnit");
      else if (it.key() == "rewardedUnit")
        s.rewardedAdUnit = Text(*it, path, "ads.rewardedUnit");
      else if (it.key() != "comment")
        Fail(path, "ads", "unknown setting \"" + it.key() + "\"");
    }
  }
  if (j.contains("privacyPolicyUrl"))
    s.privacyPolicyUrl = Text(j["privacyPolicyUrl"], path, "privacyPolicyUrl");
  return s;
}

}  // namespace engine
