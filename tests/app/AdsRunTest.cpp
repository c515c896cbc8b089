// The game binary with the local advertising service: the --ads option reaches it, a bad --ads is
// a usage error, and malformed ad unit ids in the settings give one clear line and no ads, never a
// crash.
#include <gtest/gtest.h>

#include <string>

#include "app/RunGame.h"

namespace apptest {
namespace {

std::string AdsFixture(const std::string& sub = "") {
  return std::string(FROSTPEAK_TEST_DIR) + "/fixtures/ads" + sub;
}

int Occurrences(const std::string& text, const std::string& line) {
  int n = 0;
  for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
  return n;
}

TEST(AdsOption, ReachesTheServiceAndMalformedUnitsTurnAdsOff) {
  struct Case {
    const char* what;
    std::string assets;
    std::vector<std::string> extra;
    std::vector<std::pair<std::string, int>> lines;  // line, how often
  } cases[] = {
      {"defaults",
       AdsFixture(),
       {"--scene", "LevelEndScene"},
       {{"Loading the rewarded ad.", 1}, {"Rewarded ad loaded with response : ", 1}}},
      {"--ads fail-load",
       AdsFixture(),
       {"--scene", "LevelEndScene", "--ads", "fail-load"},
       {{"Rewarded ad failed to load an ad with error : No fill", 1},
        {"Rewarded ad loaded with response", 0}}},
      {"--ads delay=3",
       AdsFixture(),
       {"--scene", "LevelEndScene", "--ads", "delay=3"},
       {{"Loading the rewarded ad.", 1}, {"Rewarded ad loaded", 0}}},
      {"malformed settings",
       AdsFixture("/malformed"),
       {},
       {{"Ads are off: the interstitial ad unit id \"ca-app-pub-0000000000000000-0000000001\"", 1},
        {"Ads are off:", 2},  // the line itself, and the rewarded load's error
        {"Rewarded ad failed to load an ad with error : Ads are off: the ad unit ids in the "
         "settings are malformed.",
         1},
        {"Loading the interstitial ad.", 1}}},
  };
  for (const Case& c : cases) {
    const std::string d = FreshDir("ads_option");
    std::vector<std::string> args = {"--assets",   c.assets, "--headless", "--frames", "60",
                                     "--data-dir", d};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const Result r = RunGame(args);
    EXPECT_EQ(r.status, 0) << c.what << "\n" << r.err;
    for (const auto& [line, times] : c.lines)
      EXPECT_EQ(Occurrences(r.err, line), times) << c.what << ": " << line << "\n" << r.err;
  }
}

TEST(AdsOption, ABadItemIsAUsageError) {
  const Result r = RunGame({"--headless", "--frames", "1", "--ads", "fail-everything"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("--ads: unknown item \"fail-everything\""), std::string::npos) << r.err;
}

}  // namespace
}  // namespace apptest
