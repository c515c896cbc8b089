// The interstitial manager on a one-object level scene: shown once, a second after the level is
// won or lost; not after the countdown ran out; its log lines when it is not ready, when the show
// fails and when a load fails; and a reload after every close.
#include <gtest/gtest.h>

#include "ads/IntAd.h"
#include "flow/FlowScene.h"

namespace flowtest {
namespace {

class IntAdTest : public FlowScene {
 protected:
  IntAdTest() : FlowScene("ads") {}
};

const std::string kLoading = "Loading the interstitial ad.";
const std::string kShowing = "Showing interstitial ad.";
const std::string kNotReady = "Interstitial ad is not ready yet.";
const std::string kClosed = "Interstitial Ad full screen content closed.";

bool IsLoadedLine(const std::string& line) {
  return line.rfind("Interstitial ad loaded with response : ", 0) == 0;
}

TEST_F(IntAdTest, ShowsOneAdASecondAfterAWinOrAGameOverAndReloadsAfterTheClose) {
  for (bool won : {false, true}) {
    ResetGameState();
    const size_t from = Lines().size();
    if (won)
      game::Player::levelCleared = true;
    else
      game::Player::life = -1;
    Open("Level");
    Seconds(0.9f);
    EXPECT_FALSE(AdOnScreen());
    Seconds(0.2f);
    EXPECT_TRUE(AdOnScreen());
    EXPECT_FALSE(Only<game::IntAd>().canShowAd);

    CloseAd();
    EXPECT_FALSE(AdOnScreen());
    Seconds(3);  // the reload comes in; the level is still over
    EXPECT_FALSE(AdOnScreen());

    const std::vector<std::string> lines = LinesFrom(from);
    ASSERT_EQ(lines.size(), 6u) << won;
    EXPECT_EQ(lines[0], kLoading);
    EXPECT_TRUE(IsLoadedLine(lines[1])) << lines[1];
    EXPECT_EQ(lines[2], kShowing);
    EXPECT_EQ(lines[3], kClosed);
    EXPECT_EQ(lines[4], kLoading);
    EXPECT_TRUE(IsLoadedLine(lines[5])) << lines[5];
    EXPECT_TRUE(Only<game::IntAd>().interstitialAd);
  }
}

TEST_F(IntAdTest, ASceneLoadAskedForUnderTheAdWaitsForTheCloseAndTimeComesBackAsItWasSet) {
  game::Player::life = -1;
  Open("Level");
  ASSERT_GT(FramesUntil([&] { return AdOnScreen(); }, 90), 0);
  // The game over's real-time wait ends under the advertisement and asks for the tally; the
  // countdown's end sets the time scale to 0 meanwhile.
  engine->LoadScene("LevelEndScene");
  time().SetTimeScale(0);
  const double realTime = time().realtime();
  Seconds(2);
  EXPECT_EQ(Scene(), "Level");
  EXPECT_GT(time().realtime(), realTime + 1.9) << "real time goes on";
  CloseAd();
  EXPECT_EQ(Scene(), "LevelEndScene") << "loaded at the end of the frame it closed in";
  EXPECT_EQ(time().timeScale(), 0) << "as it was set, not forced to 1";
}

TEST_F(IntAdTest, ALevelStillInPlayOrEndedByTheCountdownShowsNothing) {
  for (int life : {1, 0}) {
    ResetGameState();
    game::Player::life = life;
    const size_t from = Lines().size();
    Open("Level");
    Seconds(4);
    EXPECT_FALSE(AdOnScreen());
    EXPECT_TRUE(Only<game::IntAd>().canShowAd);
    const std::vector<std::string> lines = LinesFrom(from);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], kLoading);
    EXPECT_TRUE(IsLoadedLine(lines[1]));
  }
}

TEST_F(IntAdTest, NotReadyInTimeMeansNoAdInThisSceneEvenOnceItHasLoaded) {
  game::Player::life = -1;
  engine::ads::LocalAdConfig slow;
  slow.loadDelay = 2;
  Open("Level", slow);
  Seconds(1.1f);
  EXPECT_EQ(Lines(), (std::vector<std::string>{kLoading, kNotReady}));
  Seconds(3);
  ASSERT_EQ(Lines().size(), 3u);
  EXPECT_TRUE(IsLoadedLine(Lines()[2]));
  EXPECT_FALSE(AdOnScreen());
  EXPECT_EQ(Count(kShowing), 0);
}

TEST_F(IntAdTest, FailuresWriteOnlyWhatTheManagerSays) {
  struct Case {
    const char* what;
    engine::ads::LocalAdConfig config;
    std::vector<std::string> lines;  // after the first "Loading" and its answer
  } cases[] = {
      // A failed load writes nothing; the show then finds nothing ready. No retry.
      {"load fails", {.failLoads = true}, {kNotReady}},
      {"show fails",
       {.failShows = true},
       {kShowing,
        "Interstitial ad failed to open full screen content with error : The ad could not be "
        "put on the screen.",
        kLoading}},
  };
  for (const Case& c : cases) {
    ResetGameState();
    game::Player::life = -1;
    const size_t from = Lines().size();
    Open("Level", c.config);
    Seconds(4);
    std::vector<std::string> lines = LinesFrom(from);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), kLoading);
    lines.erase(lines.begin());
    lines.erase(std::remove_if(lines.begin(), lines.end(), IsLoadedLine), lines.end());
    EXPECT_EQ(lines, c.lines) << c.what;
    EXPECT_FALSE(AdOnScreen());
  }
}

TEST_F(IntAdTest, MalformedSettingsTurnAdsOffWithoutAnythingElseChanging) {
  settings.interstitialAdUnit = "ca-app-pub-0000000000000000";
  game::Player::life = -1;
  Open("Level");
  Seconds(2);
  ASSERT_EQ(Lines().size(), 3u);
  EXPECT_EQ(Lines()[0].rfind("Ads are off: the interstitial ad unit id", 0), 0u) << Lines()[0];
  EXPECT_EQ(Lines()[1], kLoading);
  EXPECT_EQ(Lines()[2], kNotReady);
}

TEST_F(IntAdTest, TheUnitComesFromTheSettingsAndRequestsAreNonPersonalised) {
  Open("Level");
  Frames(1);
  EXPECT_EQ(Only<game::IntAd>()._adUnitId, settings.interstitialAdUnit);
  const auto requests = ads->local().Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].unitId, settings.interstitialAdUnit);
  EXPECT_TRUE(requests[0].nonPersonalized);
}

}  // namespace
}  // namespace flowtest
