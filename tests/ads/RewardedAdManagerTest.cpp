// The rewarded manager of the tally scene: silent when nothing is loaded, its error line on a
// failed load, a reload after a close without the reward, and the reward that plays the lost
// level again.
#include <gtest/gtest.h>

#include "ads/RewardedAdManager.h"
#include "flow/FlowScene.h"

namespace flowtest {
namespace {

class RewardedAdManagerTest : public FlowScene {
 protected:
  RewardedAdManagerTest() : FlowScene("ads") {}
  void Watch() { ASSERT_TRUE(Only<game::RewardedAdManager>().Call("ShowRewardedAd")); }
};

const std::string kLoading = "Loading the rewarded ad.";
const std::string kClosed = "Rewarded Ad full screen content closed.";

bool IsLoadedLine(const std::string& line) {
  return line.rfind("Rewarded ad loaded with response : ", 0) == 0;
}

TEST_F(RewardedAdManagerTest, WatchingBeforeAnAdHasLoadedDoesNothingAndWritesNothing) {
  Open("LevelEndScene");
  Frames(1);
  ASSERT_EQ(Lines(), (std::vector<std::string>{kLoading}));
  Watch();
  Frames(2);
  EXPECT_FALSE(AdOnScreen());
  EXPECT_EQ(Lines(), (std::vector<std::string>{kLoading}));
}

TEST_F(RewardedAdManagerTest, AFailedLoadWritesItsErrorAndIsNotRetried) {
  engine::ads::LocalAdConfig config;
  config.failLoads = true;
  Open("LevelEndScene", config);
  Seconds(5);
  EXPECT_EQ(Lines(), (std::vector<std::string>{
                         kLoading,
                         "Rewarded ad failed to load an ad with error : No fill: the local ad "
                         "service has no ad to give."}));
  Watch();
  Frames(2);
  EXPECT_FALSE(AdOnScreen());
  EXPECT_EQ(Lines().size(), 2u);
}

TEST_F(RewardedAdManagerTest, ClosedBeforeTheRewardReloadsAndStaysOnThePanel) {
  SaveRecord(3, 0, 0);
  game::Player::life = -1;
  Open("LevelEndScene");
  Seconds(1);
  ASSERT_EQ(Lines().size(), 2u);
  EXPECT_TRUE(IsLoadedLine(Lines()[1])) << Lines()[1];
  Watch();
  Frames(1);
  EXPECT_TRUE(AdOnScreen());
  EXPECT_FALSE(Only<game::RewardedAdManager>().rewardedAd->CanShow());
  Watch();  // a second press while it is up changes nothing
  Seconds(2);
  CloseAd();
  Seconds(1);
  ASSERT_EQ(Lines().size(), 5u);
  EXPECT_EQ(Lines()[2], kClosed);
  EXPECT_EQ(Lines()[3], kLoading);
  EXPECT_TRUE(IsLoadedLine(Lines()[4])) << Lines()[4];
  EXPECT_EQ(Scene(), "LevelEndScene");
  EXPECT_EQ(Record()->levelNo, 3);

  // The fresh one can be watched in its turn.
  Watch();
  Frames(1);
  EXPECT_TRUE(AdOnScreen());
}

TEST_F(RewardedAdManagerTest, TheRewardPlaysTheLostLevelAgain) {
  SaveRecord(6, 900, 40);
  game::Player::life = -1;
  Open("LevelEndScene");
  Seconds(1);
  Watch();
  Seconds(5.1f);
  // The player closes it with the recorded input's close, two frames from now.
  Script("2 adclose\n");
  Frames(4);
  EXPECT_EQ(Scene(), "6");
  EXPECT_EQ(Record()->levelNo, 6);
  EXPECT_FALSE(AdOnScreen());
  EXPECT_EQ(Count("Rewarded ad rewarded the user. Type: Reward, amount: 1."), 1);
  // The closed handler of the manager that asked ran in the same frame; nothing of it is left.
  Seconds(2);
  EXPECT_EQ(Count(kClosed), 1);
  EXPECT_EQ(Count(kLoading), 2);
  EXPECT_EQ(Scene(), "6");
}

TEST_F(RewardedAdManagerTest, AShowThatFailsToOpenWritesItsErrorAndReloads) {
  engine::ads::LocalAdConfig config;
  config.failShows = true;
  Open("LevelEndScene", config);
  Seconds(1);
  Watch();
  Seconds(1);
  ASSERT_EQ(Lines().size(), 5u);
  EXPECT_EQ(Lines()[2],
            "Rewarded ad failed to open full screen content with error : The ad could not be put "
            "on the screen.");
  EXPECT_EQ(Lines()[3], kLoading);
  EXPECT_TRUE(IsLoadedLine(Lines()[4]));
  EXPECT_EQ(Scene(), "LevelEndScene");
}

TEST(RewardAmount, IsWrittenAsAPlainNumber) {
  EXPECT_EQ(game::FormatRewardAmount(1), "1");
  EXPECT_EQ(game::FormatRewardAmount(2.5), "2.5");
  EXPECT_EQ(game::FormatRewardAmount(0.1), "0.1");
  EXPECT_EQ(game::FormatRewardAmount(1000000), "1000000");
  EXPECT_EQ(game::FormatRewardAmount(-3), "-3");
}

}  // namespace
}  // namespace flowtest
