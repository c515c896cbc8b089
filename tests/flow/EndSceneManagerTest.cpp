// The level-end tally on a fixture scene: its texts and totals from a prepared store, the running
// total in the save file, the reveal of the rows, where it goes next, and the game-over panel's
// two choices.
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <optional>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/ui/Widgets.h"
#include "flow/EndSceneManager.h"
#include "flow/FlowScene.h"

namespace flowtest {
namespace {

using engine::audio::AudioListener;

// Store, saved record and static game values are prepared before Open, since the load steps run
// there and the start steps in the first frame. The texts are therefore read only after a frame
// has run.
class EndSceneTest : public FlowScene {
 protected:
  EndSceneTest() : FlowScene("flow") {}
  std::string Text(const std::string& path) { return Get<engine::ui::TextLabel>(path).text; }
  bool Shown(const std::string& path) { return Find(path).activeSelf(); }
  // Counts over every event recorded so far, so a caller that wants one stretch alone clears the
  // events first.
  int OneShots(const std::string& clip) {
    int n = 0;
    for (const auto& e : audio.Events())
      if (e.kind == engine::audio::AudioEventKind::PlayOneShot && e.clip == clip) ++n;
    return n;
  }
};

TEST_F(EndSceneTest, RowsBonusMountainAndTotalsFromTheStore) {
  // The mountain is the level scene the tally replaced; a tally opened by itself names the saved
  // level, or after a win the one before it. A won level's total reached the save file with the
  // win (the climber saves it whole): the tally shows the running total as saved. Every other
  // ending adds the total to it here.
  struct Case {
    const char* what;
    std::map<std::string, int> counts;
    std::string pickUpName;
    const char* played;  // the level scene before the tally; "" opens the tally by itself
    bool won;            // with the bonus bird when there are bonus points
    int levelNo, highScore;
    // Expected texts.
    std::string pickUp, ice, bird, brick, situation, bonus, mountain;
    int total, running;
    std::string picture;
  } cases[] = {
      {"counts of 9, one carrot, the countdown out on level 3",
       {{"PickUpValue", 500},
        {"PickUpCount", 1},
        {"IcePartCount", 9},
        {"BirdCount", 9},
        {"BrickCount", 9}},
       "Carrot",
       "3",
       false,
       3,
       100,
       "500x01",
       "400x09",
       "800x09",
       "10x09",
       "NO BONUS !",
       "",
       "MOUNTAIN 03",
       500 + 3600 + 7200 + 90,
       100 + 500 + 3600 + 7200 + 90,
       "items/GoldCarrot"},
      {"counts of 10, level 12 won by a fall, the tally by itself",
       {{"PickUpValue", 300},
        {"PickUpCount", 10},
        {"IcePartCount", 10},
        {"BirdCount", 10},
        {"BrickCount", 10}},
       "Eggplant",
       "",
       true,
       13,
       15100,
       "300x10",
       "400x10",
       "800x10",
       "10x10",
       "NO BONUS !",
       "",
       "MOUNTAIN 12",
       3000 + 4000 + 8000 + 100,
       15100,
       "items/Eggplant"},
      {"nothing stored, level 1 lost",
       {},
       "",
       "1",
       false,
       1,
       50,
       "0x00",
       "400x00",
       "800x00",
       "10x00",
       "NO BONUS !",
       "",
       "MOUNTAIN 01",
       0,
       50,
       "items/Eggplant"},
      {"bonus bird caught on level 3, 7 bricks",
       {{"BonusPoint", 5000}, {"BrickCount", 7}},
       "",
       "3",
       true,
       4,
       5070,
       "0x00",
       "400x00",
       "800x00",
       "10x07",
       "WINNER BONUS !",
       "5000",
       "MOUNTAIN 03",
       5070,
       5070,
       "items/Eggplant"},
      {"bonus points without the catch count for nothing",
       {{"BonusPoint", 5000}, {"BirdCount", 2}},
       "",
       "2",
       false,
       2,
       0,
       "0x00",
       "400x00",
       "800x02",
       "10x00",
       "NO BONUS !",
       "",
       "MOUNTAIN 02",
       1600,
       1600,
       "items/Eggplant"},
  };
  for (const Case& c : cases) {
    ResetGameState();
    store.DeleteAll();
    for (const auto& [key, value] : c.counts) store.SetInt(key, value);
    if (!c.pickUpName.empty()) store.SetString("PickUpName", c.pickUpName);
    SaveRecord(c.levelNo, c.highScore, 77);
    if (*c.played) {
      Open(c.played);
      Frames(1);
      engine->LoadScene("LevelEndScene");
      Frames(1);  // the tally loads at the frame's end and starts in the next
    } else {
      Open("LevelEndScene");
    }
    game::Player::levelCleared = c.won;
    game::CanvasManager::winnerBonus = c.won && c.counts.count("BonusPoint");
    Frames(1);
    ASSERT_EQ(Scene(), "LevelEndScene") << c.what;
    EXPECT_EQ(Text("Rows/PickUp/Text"), c.pickUp) << c.what;
    EXPECT_EQ(Text("Rows/Ice/Text"), c.ice) << c.what;
    EXPECT_EQ(Text("Rows/Bird/Text"), c.bird) << c.what;
    EXPECT_EQ(Text("Rows/Brick/Text"), c.brick) << c.what;
    EXPECT_EQ(Text("Bonus/Situation"), c.situation) << c.what;
    EXPECT_EQ(Text("Bonus/Score"), c.bonus) << c.what;
    EXPECT_EQ(Text("Mountain"), c.mountain) << c.what;
    EXPECT_EQ(Text("Rows/Total/Text"), std::to_string(c.total)) << c.what;
    EXPECT_EQ(Text("HighScore"), std::to_string(c.running)) << c.what;
    EXPECT_EQ(Get<engine::ui::Image>("Rows/PickUp/Picture").sprite.path, c.picture) << c.what;
    // The save file holds the running total; level and score are as they were.
    ASSERT_TRUE(Record());
    EXPECT_EQ(Record()->highScore, c.running) << c.what;
    EXPECT_EQ(Record()->levelNo, c.levelNo) << c.what;
    EXPECT_EQ(Record()->score, 77) << c.what;
  }
}

TEST_F(EndSceneTest, TheRunningTotalGrowsByEveryTallyGameOversIncluded) {
  SaveRecord(2, 0, 0);
  store.SetInt("BrickCount", 120);
  Open("LevelEndScene");
  Frames(1);
  EXPECT_EQ(Record()->highScore, 1200);
  Seconds(5);
  ASSERT_EQ(Scene(), "2");

  // Without this the 120 bricks would be counted a second time. With one bird alone the running
  // total is 1200 + 800 = 2000.
  store.DeleteAll();
  store.SetInt("BirdCount", 1);
  game::Player::life = -1;
  // LoadScene stays in the running engine, where Open would build one again. Two frames leave room
  // for the change of scene and the tally's start steps.
  engine->LoadScene("LevelEndScene");
  Frames(2);
  ASSERT_EQ(Scene(), "LevelEndScene");
  EXPECT_EQ(Record()->highScore, 2000);
  EXPECT_EQ(Text("HighScore"), "2000");
}

TEST_F(EndSceneTest, RowsAppearHalfASecondApartWithTheirSound) {
  SaveRecord(3, 0, 0);
  Open("LevelEndScene");
  EXPECT_EQ(engine->time().timeScale(), 1.0f);
  const char* rows[] = {"Rows/PickUp", "Rows/Ice", "Rows/Bird", "Rows/Brick", "Rows/Total"};
  Frames(1);
  for (const char* row : rows) EXPECT_FALSE(Shown(row)) << row;
  for (int i = 0; i < 5; ++i) {
    // Row i shows at (i + 1) x 0.5 s: look just before and just after.
    Frames(28);
    EXPECT_FALSE(Shown(rows[i])) << rows[i];
    EXPECT_EQ(OneShots("sounds/stat.ogg"), i);
    Frames(2);
    EXPECT_TRUE(Shown(rows[i])) << rows[i];
    EXPECT_EQ(OneShots("sounds/stat.ogg"), i + 1);
  }
}

TEST_F(EndSceneTest, StartsAtFullSpeedWithTheSoundUnpausedAfterACountdownThatRanOut) {
  // The level ended with time stopped by the countdown and the sound left paused; the sound
  // switch is off.
  SaveRecord(3, 0, 0);
  Open("LevelEndScene");
  time().SetTimeScale(0);
  AudioListener::SetPause(engine->services(), true);
  AudioListener::SetVolume(engine->services(), 0);
  // The first Open was needed to have an engine whose time and sound could be changed; this load
  // starts a second tally in that same engine, with those values in force.
  engine->LoadScene("LevelEndScene");
  Frames(2);
  EXPECT_EQ(time().timeScale(), 1);
  EXPECT_FALSE(AudioListener::pause(engine->services()));
  EXPECT_EQ(AudioListener::volume(engine->services()), 0) << "the sound switch is the player's";
  Seconds(0.6f);
  EXPECT_TRUE(Shown("Rows/PickUp")) << "the reveal runs";
}

TEST_F(EndSceneTest, TheFigureCheersWithAJumpOrCriesEveryHalfSecond) {
  for (bool winner : {true, false}) {
    ResetGameState();
    audio.ClearEvents();
    game::CanvasManager::winnerBonus = winner;
    SaveRecord(3, 0, 0);
    Open("LevelEndScene");
    Seconds(2.1f);
    EXPECT_EQ(OneShots("sounds/jump.ogg"), winner ? 4 : 0) << winner;
    EXPECT_EQ(OneShots("sounds/cry.ogg"), winner ? 0 : 4) << winner;
  }
}

TEST_F(EndSceneTest, WhereTheTallyGoesAndWhatItShows) {
  // After the test level the tally goes back to the menu, whatever the ending, and changes
  // nothing saved: it offers no way to another level.
  struct Case {
    const char* what;
    const char* played;
    int life, levelNo;
    bool won;
    bool cleared, timeUp, gameOver, panel;
    std::string next;  // after 4.5 s; the tally itself when it waits for the player
  } cases[] = {
      {"level 2 cleared", "2", 1, 3, true, true, false, false, false, "3"},
      {"countdown ran out on level 3", "3", 0, 3, false, false, true, false, false, "3"},
      {"game over on level 1", "1", -1, 1, false, false, false, true, false, "Entry"},
      {"game over on level 2", "2", -1, 2, false, false, false, true, true, "LevelEndScene"},
      {"test level won", "31", 1, 5, true, true, false, false, false, "Entry"},
      {"countdown ran out on the test level", "31", 0, 5, false, false, true, false, false,
       "Entry"},
      {"game over on the test level", "31", -1, 5, false, false, false, true, false, "Entry"},
  };
  for (const Case& c : cases) {
    ResetGameState();
    store.DeleteAll();
    store.SetInt("BrickCount", 3);
    SaveRecord(c.levelNo, 100, 7);
    Open(c.played);
    Frames(1);
    engine->LoadScene("LevelEndScene");
    game::Player::life = c.life;
    game::Player::levelCleared = c.won;
    Frames(2);
    ASSERT_EQ(Scene(), "LevelEndScene") << c.what;
    EXPECT_EQ(Shown("Banners/LevelCleared"), c.cleared) << c.what;
    EXPECT_EQ(Shown("Banners/TimeUp"), c.timeUp) << c.what;
    EXPECT_EQ(Shown("Banners/GameOver"), c.gameOver) << c.what;
    EXPECT_EQ(Shown("Banners/WatchAd"), c.panel) << c.what;
    const bool practice = std::string(c.played) == "31";
    EXPECT_EQ(Text("Mountain"), practice
                                    ? std::string("PRACTICE")
                                    : "MOUNTAIN " + std::string(c.played[1] ? "" : "0") + c.played)
        << c.what;
    const game::GameData saved{c.levelNo, c.won || practice ? 100 : 130, 7};
    EXPECT_EQ(Record(), saved) << c.what;
    Seconds(4.4f);
    EXPECT_EQ(Scene(), "LevelEndScene") << c.what;
    Seconds(0.2f);
    EXPECT_EQ(Scene(), c.next) << c.what;
    Seconds(10);
    EXPECT_EQ(Scene(), c.next) << c.what;
    if (practice) {
      EXPECT_EQ(Record(), saved) << c.what;
    }
  }
}

TEST_F(EndSceneTest, ValuesAtTheLimitsOfAnEditedSaveOrStoreStopThereInsteadOfWrapping) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  struct Case {
    const char* what;
    int32_t levelNo, highScore;
    std::map<std::string, int> store;
    int32_t total, running;
    std::string mountain;
  };
  const Case cases[] = {
      {"a total past the limit",
       3,
       0,
       {{"PickUpValue", kMax}, {"PickUpCount", 3}, {"BrickCount", kMax}},
       kMax,
       kMax,
       "MOUNTAIN 03"},
      {"a running total near the limit", 3, kMax - 5, {{"BrickCount", 2}}, 20, kMax, "MOUNTAIN 03"},
      {"counts below the limit",
       3,
       kMin + 5,
       {{"PickUpValue", kMin}, {"PickUpCount", 2}},
       kMin,
       kMin,
       "MOUNTAIN 03"},
      {"the lowest level number", kMin, 0, {}, 0, 0, "MOUNTAIN 0" + std::to_string(kMin)},
  };
  for (const Case& c : cases) {
    ResetGameState();
    store.DeleteAll();
    for (const auto& [key, value] : c.store) store.SetInt(key, value);
    SaveRecord(c.levelNo, c.highScore, 0);
    Open("LevelEndScene");
    Frames(1);
    EXPECT_EQ(Text("Rows/Total/Text"), std::to_string(c.total)) << c.what;
    EXPECT_EQ(Record()->highScore, c.running) << c.what;
    EXPECT_EQ(Text("HighScore"), std::to_string(c.running)) << c.what;
    EXPECT_EQ(Text("Mountain"), c.mountain) << c.what;
  }
  // Going back one level from the lowest number stays there (and finds no such level).
  game::Player::life = -1;
  SaveRecord(kMin, 0, 0);
  Open("LevelEndScene");
  Frames(1);
  ASSERT_TRUE(Only<game::EndSceneManager>().Call("NoWatch"));
  EXPECT_EQ(Record()->levelNo, kMin);
}

TEST_F(EndSceneTest, TheGameOverPanelGoesBackOneLevelOrPlaysTheSameOneAgain) {
  game::Player::life = -1;
  SaveRecord(5, 300, 20);
  Open("LevelEndScene");
  Seconds(5);
  ASSERT_TRUE(Only<game::EndSceneManager>().Call("NoWatch"));
  Frames(1);
  EXPECT_EQ(Scene(), "4");
  EXPECT_EQ(Record()->levelNo, 4);
  // Nothing is in the store, so this tally added 0 and the 300 stays.
  EXPECT_EQ(Record()->highScore, 300);

  // The second tally starts from the level 4 saved by the first. WatchAdTest leaves that number as
  // it is, where NoWatch took one off, so 4 is both the record and the scene.
  engine->LoadScene("LevelEndScene");
  Frames(2);
  ASSERT_TRUE(Only<game::EndSceneManager>().Call("WatchAdTest"));
  Frames(1);
  EXPECT_EQ(Scene(), "4");
  EXPECT_EQ(Record()->levelNo, 4);
}

}  // namespace
}  // namespace flowtest
