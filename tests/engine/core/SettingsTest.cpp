// The settings file's faults come out as one line naming the file and the field, never as the JSON
// library's own text.
#include "engine/core/Settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

#include "engine/platform/ScratchDir.h"

namespace {

TEST(ProjectSettings, FaultsNameTheFileAndTheField) {
  const std::string layers = R"("layers": ["Default", "Player"])";
  const struct {
    std::string json;
    std::string says;
  } cases[] = {
      {"{" + layers + R"(, "ads": {"interstitialUnit": 5}})",
       "field ads.interstitialUnit: expected a text, found a number"},
      {"{" + layers + R"(, "ads": {"rewardedUnit": null}})",
       "field ads.rewardedUnit: expected a text, found null"},
      {"{" + layers + R"(, "ads": []})", "field ads: expected an object, found a list"},
      {"{" + layers + R"(, "privacyPolicyUrl": true})",
       "field privacyPolicyUrl: expected a text, found true or false"},
      {"{" + layers + R"(, "gravity": "down"})", "field gravity: expected a number, found a text"},
      {"{" + layers + R"(, "gravity": 1e300})", "field gravity: outside -1000 to 1000"},
      {R"({"layers": "Default"})", "field layers: expected a list of texts, found a text"},
      {R"({"layers": ["Default", 3]})", "field layers[1]: expected a text, found a number"},
      {"{" + layers + R"(, "layersThatDoNotMeet": [["Player"]]})",
       "field layersThatDoNotMeet[0]: expected a list of 2 texts, found a list"},
      {"{" + layers + R"(, "layersThatDoNotMeet": [["Player", "Sky"]]})",
       "field layersThatDoNotMeet[0]: names an unknown layer: Player, Sky"},
      {R"({"gravity": -9})", "field layers: missing"},
      {R"([1, 2])", "expected an object of settings"},
  };
  testing_support::ScratchDir dir;
  const std::string path = dir / "settings.json";
  for (const auto& c : cases) {
    std::ofstream(path) << c.json;
    try {
      engine::ProjectSettings::Load(path);
      ADD_FAILURE() << "accepted " << c.json;
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), path + ": " + c.says) << c.json;
    }
  }
}

}  // namespace
