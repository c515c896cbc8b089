// The game's loop played headless with the game's own binary, from recorded input under
// tests/recordings (loop_*.txt): the menu's buttons; Play, level 1 won by catching the bonus
// bird, its tally and level 2 after it; a game over on level 2 with the panel's two ways on; the
// tally of the last level that exists and the new round after it; the menu, the pause panel and
// the game-over panel by keys alone. Each check runs the recording for a number of frames and
// reads the state dump written after the last of them; frame numbers are those of the recordings.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "levels/LevelPlay.h"

namespace leveltest {
namespace {

struct SaveValues {
  int levelNo, highScore, score;
};

struct Start {
  std::string scene = "Entry";
  std::optional<SaveValues> save;  // written with `save set` before the run
  std::vector<std::string> store;  // KEY=VALUE items for `store set`
  std::string ads;                 // --ads items
};

Played RunLoop(const std::string& recording, int frames, const Start& start = {}) {
  static int serial = 0;
  const std::string dir = apptest::FreshDir("loop_" + std::to_string(serial++));
  if (start.save) {
    const SaveValues& s = *start.save;
    EXPECT_EQ(apptest::RunGame({"save", "set", "levelNo=" + std::to_string(s.levelNo),
                                "highScore=" + std::to_string(s.highScore),
                                "score=" + std::to_string(s.score), "--data-dir", dir})
                  .status,
              0);
  }
  if (!start.store.empty()) {
    std::vector<std::string> args = {"store", "set"};
    args.insert(args.end(), start.store.begin(), start.store.end());
    args.insert(args.end(), {"--data-dir", dir});
    EXPECT_EQ(apptest::RunGame(args).status, 0);
  }
  const std::string dumpFile = dir + "/dump.json";
  std::vector<std::string> args = {"--headless",
                                   "--frames",
                                   std::to_string(frames),
                                   "--seed",
                                   "1",
                                   "--data-dir",
                                   dir,
                                   "--scene",
                                   start.scene,
                                   "--dump",
                                   dumpFile,
                                   "--input",
                                   RecordingPath(recording)};
  if (!start.ads.empty()) args.insert(args.end(), {"--ads", start.ads});
  const apptest::Result r = apptest::RunGame(args);
  Played p;
  p.status = r.status;
  p.log = r.err;
  p.dump = Json::parse(apptest::ReadAll(dumpFile), nullptr, false);
  if (p.dump.is_discarded()) p.dump = Json::object();
  EXPECT_EQ(p.status, 0) << recording << " for " << frames << " frames\n" << p.log;
  return p;
}

Json Save(int levelNo, int highScore, int score) {
  return {{"levelNo", levelNo}, {"highScore", highScore}, {"score", score}};
}

bool Active(const Json& dump, const std::string& path) {
  const Json* o = ObjectAt(dump, path);
  return o && (*o)["active"].get<bool>();
}

std::string Text(const Json& dump, const std::string& path) {
  const Json* o = ObjectAt(dump, path);
  return o ? (*o)["components"]["TextLabel"]["text"].get<std::string>() : "(no " + path + ")";
}

std::string FigureState(const Json& dump) {
  const Json* o = ObjectAt(dump, "Figure");
  return o ? (*o)["components"]["Animator"]["state"].get<std::string>() : "(no figure)";
}

int Occurrences(const std::string& text, const std::string& line) {
  int n = 0;
  for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
  return n;
}

const char* const kRows[] = {"PickUp", "Ice", "Bird", "Brick", "Total"};

// The tally's texts and banners once its start step has run.
struct TallyShows {
  std::string mountain, pickUp, ice, bird, brick, situation, bonus, total, highScore, figure;
  bool cleared, gameOver, watchAd;
};

void ExpectTally(const Json& dump, const TallyShows& t) {
  EXPECT_EQ(dump["scene"], "LevelEndScene");
  EXPECT_EQ(Text(dump, "Canvas/Mountain"), t.mountain);
  EXPECT_EQ(Text(dump, "Canvas/Rows/PickUp/Value"), t.pickUp);
  EXPECT_EQ(Text(dump, "Canvas/Rows/Ice/Value"), t.ice);
  EXPECT_EQ(Text(dump, "Canvas/Rows/Bird/Value"), t.bird);
  EXPECT_EQ(Text(dump, "Canvas/Rows/Brick/Value"), t.brick);
  EXPECT_EQ(Text(dump, "Canvas/Bonus/Situation"), t.situation);
  EXPECT_EQ(Text(dump, "Canvas/Bonus/Score"), t.bonus);
  EXPECT_EQ(Text(dump, "Canvas/Rows/Total/Value"), t.total);
  EXPECT_EQ(Text(dump, "Canvas/GrandTotal/Value"), t.highScore);
  EXPECT_EQ(FigureState(dump), t.figure);
  EXPECT_EQ(Active(dump, "Canvas/LevelCleared"), t.cleared);
  EXPECT_EQ(Active(dump, "Canvas/GameOver"), t.gameOver);
  EXPECT_EQ(Active(dump, "Canvas/WatchAd"), t.watchAd);
  EXPECT_EQ(Active(dump, "Canvas/TimeUp"), !t.cleared && !t.gameOver);
  // Levels 1 and 2 are not the last: no banner of the last mountain.
  EXPECT_FALSE(Active(dump, "Canvas/AllClimbed"));
}

TEST(Loop, MenuButtonsAnswerConsentAndStartTheTestLevel) {
  // Touches on the menu's own layout (loop_menu_buttons.txt), with a save that names level 4.
  const Start start{"Entry", SaveValues{4, 100, 50}, {}, ""};
  const std::string rec = "loop_menu_buttons.txt";
  struct Case {
    int frames;
    std::string scene;
    bool dialog;
    Json store;
  } cases[] = {
      {8, "Entry", true, Json::object()},   // CONSENT
      {12, "Entry", true, Json::object()},  // CONSENT's place again, under the dialog's shade
      {18, "Entry", true, Json::object()},  // PLAY's place, under the shade
      {24, "Entry", false, {{"adNo", 0}}},  // YES
      {29, "Entry", true, {{"adNo", 0}}},   // CONSENT again
      {34, "Entry", false, {{"adNo", 1}}},  // NO
      // TEST LEVEL: the level's start leaves the answer, and its item names itself.
      {39, "31", false, {{"PickUpName", "Carrot"}, {"adNo", 1}}},
  };
  for (const Case& c : cases) {
    const Played p = RunLoop(rec, c.frames, start);
    EXPECT_EQ(p.dump["scene"], c.scene) << c.frames;
    EXPECT_EQ(Active(p.dump, "Canvas/GdprPanel"), c.dialog) << c.frames;
    EXPECT_EQ(p.dump["store"], c.store) << c.frames;
    EXPECT_EQ(p.dump["save"], Save(4, 100, 50)) << c.frames;
  }
}

// loop_win_level1.txt: level 1 loads after frame 7, the bird is caught on frame 953, the tally
// starts on frame 1284 (its scene loaded at the end of frame 1283) and asks for level 2 on its
// 271st frame.
constexpr int kWinTally = 1284;

TEST(Loop, PlayWinsLevelOneTalliesItAndGoesOnToLevelTwo) {
  const std::string rec = "loop_win_level1.txt";

  // Play on the menu: the menu's holder wrote the first record, and level 1 starts with an empty
  // store (its item names itself).
  const Played level1 = RunLoop(rec, 9);
  EXPECT_EQ(level1.dump["scene"], "1");
  EXPECT_EQ(level1.dump["save"], Save(1, 0, 0));
  EXPECT_EQ(level1.dump["store"], Json({{"PickUpName", "Carrot"}}));
  EXPECT_EQ(level1.dump["values"]["life"], 1);

  // Just after the catch: the counters in the store; the whole win in the file, the next level,
  // the running total with the level's points and the score.
  const Played caught = RunLoop(rec, 960);
  EXPECT_EQ(caught.dump["scene"], "1");
  EXPECT_EQ(caught.dump["values"]["winnerBonus"], true);
  EXPECT_EQ(caught.dump["values"]["levelCleared"], true);
  EXPECT_EQ(caught.dump["values"]["score"], 3580);
  EXPECT_EQ(caught.dump["store"], Json({{"BonusPoint", 3000},
                                        {"BrickCount", 8},
                                        {"PickUpCount", 1},
                                        {"PickUpName", "Carrot"},
                                        {"PickUpValue", 500}}));
  EXPECT_EQ(caught.dump["save"], Save(2, 3580, 3580));
  EXPECT_EQ(Occurrences(caught.log, "Showing interstitial ad."), 0);

  // 5.5 s after the catch the tally is asked for; the interstitial came up a second after it and
  // was closed.
  EXPECT_EQ(RunLoop(rec, kWinTally - 1).dump["scene"], "1");
  const Played tally = RunLoop(rec, kWinTally + 1);
  ExpectTally(tally.dump, {"MOUNTAIN 01", "500x01", "400x00", "800x00", "10x08", "WINNER BONUS !",
                           "3000", "3580", "3580", "PlayerBonus", true, false, false});
  EXPECT_EQ(tally.dump["save"], Save(2, 3580, 3580));
  EXPECT_EQ(tally.dump["store"]["BrickCount"], 8);
  EXPECT_EQ(Occurrences(tally.log, "Showing interstitial ad."), 1);
  EXPECT_EQ(Occurrences(tally.log, "Interstitial Ad full screen content closed."), 1);
  for (const char* row : kRows) EXPECT_FALSE(Active(tally.dump, std::string("Canvas/Rows/") + row));

  // The rows come one by one, each half a second after the one before.
  for (int k = 1; k <= 5; ++k) {
    const Played p = RunLoop(rec, kWinTally + 30 * k + 1);
    for (int r = 1; r <= 5; ++r)
      EXPECT_EQ(Active(p.dump, std::string("Canvas/Rows/") + kRows[r - 1]), r <= k)
          << "row " << kRows[r - 1] << " " << (30 * k + 1) << " frames into the tally";
  }
  EXPECT_FALSE(Active(RunLoop(rec, kWinTally + 30).dump, "Canvas/Rows/PickUp"));

  // 4.5 s after the tally started, the level named by the saved number: level 2, whose display
  // then empties the store.
  EXPECT_EQ(RunLoop(rec, kWinTally + 270).dump["scene"], "LevelEndScene");
  const Played level2 = RunLoop(rec, kWinTally + 272);
  EXPECT_EQ(level2.dump["scene"], "2");
  EXPECT_EQ(level2.dump["save"], Save(2, 3580, 3580));
  EXPECT_EQ(level2.dump["store"], Json({{"PickUpName", "Corn"}}));
  EXPECT_EQ(level2.dump["values"]["winnerBonus"], false);
  EXPECT_EQ(level2.dump["values"]["score"], 3580);
}

// loop_game_over_*.txt: from the menu with a save that names level 2; the second try is lost
// on frame 518 and the tally starts on frame 579.
constexpr int kGameOverTally = 579;
const Start kLevel2Saved{"Entry", SaveValues{2, 3580, 3580}, {}, ""};

TEST(Loop, GameOverOnLevelTwoWaitsOnThePanelAndGoBackLoadsLevelOne) {
  const std::string rec = "loop_game_over_go_back.txt";
  EXPECT_EQ(RunLoop(rec, 9, kLevel2Saved).dump["scene"], "2");

  const Played tally = RunLoop(rec, kGameOverTally + 1, kLevel2Saved);
  ExpectTally(tally.dump, {"MOUNTAIN 02", "0x00", "400x00", "800x00", "10x02", "NO BONUS !", "",
                           "20", "3600", "PlayerNoBonus", false, true, true});
  EXPECT_EQ(tally.dump["values"]["life"], -1);
  EXPECT_EQ(tally.dump["save"], Save(2, 3600, 3580));
  // The panel offers WATCH AD and GO BACK: nothing plays the level again without the
  // advertisement.
  EXPECT_EQ(tally.dump.dump().find("WatchAdTest"), std::string::npos);
  // A game over by falling asks for no interstitial before the tally replaces the level.
  EXPECT_EQ(Occurrences(tally.log, "Showing interstitial ad."), 0);

  // Long past the 4.5 s, the panel still waits for the player.
  const Played waiting = RunLoop(rec, 998, kLevel2Saved);
  EXPECT_EQ(waiting.dump["scene"], "LevelEndScene");
  EXPECT_TRUE(Active(waiting.dump, "Canvas/WatchAd"));
  EXPECT_TRUE(Active(waiting.dump, "Canvas/Rows/Total"));
  EXPECT_EQ(waiting.dump["save"], Save(2, 3600, 3580));

  // GO BACK (released on frame 1001): one level down, stored, and loaded.
  const Played back = RunLoop(rec, 1003, kLevel2Saved);
  EXPECT_EQ(back.dump["scene"], "1");
  EXPECT_EQ(back.dump["save"], Save(1, 3600, 3580));
  EXPECT_EQ(back.dump["values"]["life"], 1);
}

TEST(Loop, RewardEarnedOnTheGameOverPanelPlaysLevelTwoAgain) {
  // The rewarded advertisement loads a tenth of a second into the tally and pays after a second
  // on screen; WATCH AD is released on frame 881 and the advertisement closed on frame 971.
  const std::string rec = "loop_game_over_watch_ad.txt";
  Start start = kLevel2Saved;
  start.ads = "delay=0.1,reward=1";
  const std::string reward = "Rewarded ad rewarded the user. Type: Reward, amount: 1.";

  const Played watching = RunLoop(rec, 971, start);
  EXPECT_EQ(watching.dump["scene"], "LevelEndScene");
  EXPECT_EQ(Occurrences(watching.log, reward), 0);

  const Played again = RunLoop(rec, 973, start);
  EXPECT_EQ(again.dump["scene"], "2");
  EXPECT_EQ(again.dump["save"], Save(2, 3600, 3580));
  EXPECT_EQ(Occurrences(again.log, reward), 1) << again.log;
  EXPECT_EQ(Occurrences(again.log, "Rewarded Ad full screen content closed."), 1);
}

TEST(Loop, KeysAloneWorkTheMenuThePausePanelAndTheGameOverPanel) {
  // loop_keys.txt: no touch at all. Each step is one key; the frames are those of the recording.
  const std::string rec = "loop_keys.txt";
  auto focus = [](const Json& dump, const std::string& group) {
    const Json* o = ObjectAt(dump, group);
    return o ? (*o)["components"]["FocusGroup"]["focused"].get<int>() : -1;
  };

  // Down and Enter on the menu: CONSENT, the second button, opens the question.
  const Played question = RunLoop(rec, 12, kLevel2Saved);
  EXPECT_EQ(focus(question.dump, "Canvas"), 1);
  EXPECT_TRUE(Active(question.dump, "Canvas/GdprPanel"));
  EXPECT_TRUE(Active(question.dump, "Canvas/GdprPanel/Dialog/Focus"));
  EXPECT_FALSE(Active(question.dump, "Canvas/Focus"));  // only the group on top shows its focus
  // Right to NO, then Escape: the question closes unanswered.
  const Played closed = RunLoop(rec, 22, kLevel2Saved);
  EXPECT_FALSE(Active(closed.dump, "Canvas/GdprPanel"));
  EXPECT_EQ(closed.dump["store"], Json::object());
  EXPECT_TRUE(Active(closed.dump, "Canvas/Focus"));
  // Up to PLAY and Enter: the saved level.
  EXPECT_EQ(RunLoop(rec, 34, kLevel2Saved).dump["scene"], "2");

  // P pauses; Right and Enter press the sound switch; Escape resumes.
  const Played paused = RunLoop(rec, 37, kLevel2Saved);
  EXPECT_EQ(paused.dump["timeScale"], 0.0);
  EXPECT_TRUE(Active(paused.dump, "Canvas/PausePanel"));
  EXPECT_TRUE(Active(paused.dump, "Canvas/PausePanel/Focus"));
  const Played muted = RunLoop(rec, 43, kLevel2Saved);
  EXPECT_EQ(focus(muted.dump, "Canvas/PausePanel"), 1);
  EXPECT_EQ((*ObjectAt(muted.dump,
                       "Canvas/PausePanel/SoundButton/Picture"))["components"]["Image"]["sprite"],
            "hud/SoundOff");
  const Played resumed = RunLoop(rec, 46, kLevel2Saved);
  EXPECT_EQ(resumed.dump["timeScale"], 1.0);
  EXPECT_FALSE(Active(resumed.dump, "Canvas/PausePanel"));

  // The climb ends in a game over; the panel's focus starts on WATCH AD; Right and Enter: GO BACK.
  const Played panel = RunLoop(rec, 1032, kLevel2Saved);
  EXPECT_EQ(panel.dump["scene"], "LevelEndScene");
  EXPECT_TRUE(Active(panel.dump, "Canvas/WatchAd"));
  EXPECT_EQ(focus(panel.dump, "Canvas/WatchAd"), 1);
  const Played back = RunLoop(rec, 1037, kLevel2Saved);
  EXPECT_EQ(back.dump["scene"], "1");
  EXPECT_EQ(back.dump["save"]["levelNo"], 1);
}

TEST(Loop, ACountdownRunOutShowsTimeUpAndPlaysTheSameLevelAgain) {
  // level1-countdown.txt: the climber stands in the bonus stage until its countdown runs out; the
  // tally starts on frame 5811. Neither cleared nor lost: its own banner, the points added to the
  // running total, the level not advanced, and the same level 4.5 s later.
  const Start start{"1", SaveValues{1, 200, 300}, {}, ""};
  const std::string rec = "level1-countdown.txt";
  const Played tally = RunLoop(rec, 5812, start);
  EXPECT_EQ(tally.dump["scene"], "LevelEndScene");
  EXPECT_TRUE(Active(tally.dump, "Canvas/TimeUp"));
  EXPECT_FALSE(Active(tally.dump, "Canvas/LevelCleared"));
  EXPECT_FALSE(Active(tally.dump, "Canvas/GameOver"));
  EXPECT_FALSE(Active(tally.dump, "Canvas/WatchAd"));
  EXPECT_EQ(Text(tally.dump, "Canvas/Mountain"), "MOUNTAIN 01");
  const int total = std::stoi(Text(tally.dump, "Canvas/Rows/Total/Value"));
  EXPECT_GT(total, 0);
  EXPECT_EQ(tally.dump["save"]["levelNo"], 1);
  EXPECT_EQ(tally.dump["save"]["highScore"], 200 + total);
  // A countdown run out asks for no interstitial.
  EXPECT_EQ(Occurrences(tally.log, "Showing interstitial ad."), 0);

  EXPECT_EQ(RunLoop(rec, 5811 + 269, start).dump["scene"], "LevelEndScene");
  EXPECT_EQ(RunLoop(rec, 5811 + 271, start).dump["scene"], "1");
}

TEST(Loop, AfterTheLastLevelTheTallyShowsItsBannerAndPlayStartsANewRoundAtLevelOne) {
  // Level 8, the last mountain that ships, won from a save that names it, and from an edited save
  // that names level 98: either way the saved number then names no scene. The tally counts level
  // 8 under the banner of the last mountain, then goes to the menu; PLAY there starts level 1 with
  // the running total and the score kept. Nothing of it is a fault: no line is logged.
  // loop_last_level.txt wins level 8: 11,720 points with the bonus, as the score goes up (two route
  // birds hit, one blow each).
  for (const int saved : {8, 98}) {
    const Start start{"8", SaveValues{saved, 1000, 5000}, {}, ""};
    const std::string rec = "loop_last_level.txt";

    const Played tally = RunLoop(rec, 1888, start);
    EXPECT_EQ(tally.dump["scene"], "LevelEndScene") << saved;
    EXPECT_EQ(Text(tally.dump, "Canvas/Mountain"), "MOUNTAIN 08") << saved;
    EXPECT_EQ(Text(tally.dump, "Canvas/Rows/Total/Value"), "11720") << saved;
    EXPECT_TRUE(Active(tally.dump, "Canvas/LevelCleared")) << saved;
    EXPECT_TRUE(Active(tally.dump, "Canvas/AllClimbed")) << saved;
    EXPECT_EQ(tally.dump["save"], Save(saved + 1, 12720, 16720)) << saved;

    const Played menu = RunLoop(rec, 2158, start);
    EXPECT_EQ(menu.dump["scene"], "Entry") << saved;
    EXPECT_EQ(menu.dump["save"], Save(saved + 1, 12720, 16720)) << saved;

    // PLAY was released on frame 2172: level 1, and the record names it.
    const Played round = RunLoop(rec, 2190, start);
    EXPECT_EQ(round.dump["scene"], "1") << saved;
    EXPECT_EQ(round.dump["save"], Save(1, 12720, 16720)) << saved;
    EXPECT_EQ(round.dump["values"]["score"], 16720) << saved;
    EXPECT_EQ(Occurrences(round.log, "No scene named"), 0) << round.log;
  }
}

}  // namespace
}  // namespace leveltest
