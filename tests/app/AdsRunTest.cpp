// The game binary with the local advertising service: the --ads option reaches it, a bad --ads is
// a usage error, malformed ad unit ids in the settings give one clear line and no ads, never a
// crash, and a recorded run watches a rewarded advertisement and closes it.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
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

TEST(AdsRun, TheOverlayClosesByItsInputAndPaysOnlyWhenWatchedLongEnough) {
  // The watch button is pressed on frames 60 to 62; the advertisement is up from frame 63.
  struct Case {
    const char* what;
    std::string close;  // the script line that closes it
    std::string scene;  // where the run ends
    int rewards;
    bool closed = true;
  } cases[] = {
      {"adclose after the countdown", "400 adclose", "6", 1},
      {"a touch on the close button", "400 touch down 3 1850 970", "6", 1},
      // The touches left the focus hidden: the first key shows it on the close button.
      {"Escape before the reward", "198 press Escape\n200 press Escape", "LevelEndScene", 0},
      {"Enter on the focused close button", "398 press Enter\n400 press Enter", "6", 1},
      {"Enter once, the focus hidden", "400 press Enter", "LevelEndScene", 0, false},
  };
  for (const Case& c : cases) {
    const std::string d = FreshDir("ads_run");
    ASSERT_EQ(
        RunGame({"save", "set", "levelNo=6", "highScore=0", "score=0", "--data-dir", d}).status, 0);
    const std::string script = d + "/input.txt";
    std::ofstream(script) << "60 touch down 0 960 540\n62 touch up 0\n"
                          << "100 touch down 1 960 540\n102 touch up 1\n"
                          << c.close << "\n";
    const Result r =
        RunGame({"--assets", AdsFixture(), "--scene", "LevelEndScene", "--headless", "--frames",
                 "460", "--data-dir", d, "--input", script, "--dump", "-"});
    ASSERT_EQ(r.status, 0) << c.what << "\n" << r.err;
    const auto dump = nlohmann::json::parse(r.out);
    EXPECT_EQ(dump["scene"], c.scene) << c.what;
    EXPECT_EQ(dump["save"]["levelNo"], 6) << c.what;
    EXPECT_EQ(Occurrences(r.err, "Rewarded ad rewarded the user. Type: Reward, amount: 1."),
              c.rewards)
        << c.what;
    EXPECT_EQ(Occurrences(r.err, "Rewarded Ad full screen content closed."), c.closed ? 1 : 0)
        << c.what;
    // Closed before the reward: a fresh advertisement is loaded and the panel waits.
    EXPECT_EQ(Occurrences(r.err, "Rewarded ad loaded with response"),
              c.rewards || !c.closed ? 1 : 2)
        << c.what << "\n"
        << r.err;
  }
}

}  // namespace
}  // namespace apptest
