// Every shipped level is won by its committed winning run (tests/recordings/level<N>-win.txt,
// made by frostpeak-solve): played headless in process through the game's own headless run, from
// a save that stands at that level, it catches the bonus bird, scores the bird's bonus, saves the
// next level and loads the tally 5.5 s of game time after the catch (the run closes the
// interstitial that comes between as soon as it is up; game time stands while it is).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/Options.h"
#include "app/Session.h"
#include "engine/core/Engine.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/KeyValueStore.h"
#include "flow/GameData.h"
#include "flow/SaveData.h"
#include "player/Player.h"
#include "presentation/CanvasManager.h"
#include "support/RunProgram.h"

namespace {

// A run that has not caught the bird by then never will.
constexpr int kFrameLimit = 20000;
// The catch waits 5.5 s of game time before the tally; frames are 1/60 s.
constexpr double kCatchToTally = 5.5;
constexpr double kFrame = 1.0 / 60;

class WinningRun : public testing::TestWithParam<int> {};

TEST_P(WinningRun, CatchesTheBonusBirdAndTheTallyFollows) {
  const int level = GetParam();
  const std::string scene = std::to_string(level);
  const std::string file =
      std::string(FROSTPEAK_TEST_DIR) + "/recordings/level" + scene + "-win.txt";
  std::ifstream in(file);
  ASSERT_TRUE(in) << "no winning run " << file << " (README, Making levels, says how to make one)";
  std::ostringstream text;
  text << in.rdbuf();

  const std::string dir = testsupport::FreshDir("winning_run_" + scene);
  app::Options o;
  o.headless = true;
  o.scene = scene;
  app::HeadlessRuns runs(o, dir);
  runs.SetLogToStderr(false);
  const game::GameData start{level, 0, 0};
  runs.Begin(1, &start);
  engine::input::ScriptedInput input(text.str(), file);

  int frame = 0;
  while (frame < kFrameLimit && !game::CanvasManager::winnerBonus &&
         runs.engine().ActiveSceneName() == scene) {
    runs.Frame(input.Poll());
    ++frame;
  }
  if (!game::CanvasManager::winnerBonus) {
    const engine::Engine& e = runs.engine();
    const game::Player* climber =
        e.hasWorld() ? runs.engine().world().FindOfKind<game::Player>() : nullptr;
    FAIL() << "no catch: after " << frame << " frames the scene is " << e.ActiveSceneName()
           << ", the climber on floor " << (climber ? climber->floorNo : -1) << " with life "
           << game::Player::life << " (remake the run: tools/make-winning-runs " << scene << ")";
  }
  const int caught = frame;
  const double caughtAt = runs.engine().time().time();
  EXPECT_TRUE(game::Player::levelCleared);
  const engine::KeyValueStore* store = runs.engine().services().store;
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetInt("BonusPoint"), 1000 * level + 2000);

  while (frame < kFrameLimit && runs.engine().ActiveSceneName() == scene) {
    runs.Frame(input.Poll());
    ++frame;
    // The level advances the saved level number on the frame after the catch.
    if (frame == caught + 2) {
      const auto saved = game::SaveData::LoadGame(dir);
      ASSERT_TRUE(saved.has_value());
      EXPECT_EQ(saved->levelNo, level + 1);
    }
  }
  EXPECT_EQ(runs.engine().ActiveSceneName(), "LevelEndScene");
  // The tally's load is asked for on the first frame that ends the wait, and comes at its end.
  const double waited = runs.engine().time().time() - caughtAt;
  EXPECT_GE(waited, kCatchToTally - 1e-4);
  EXPECT_LT(waited, kCatchToTally + kFrame);
}

INSTANTIATE_TEST_SUITE_P(Levels, WinningRun, testing::Values(1, 2, 3, 4, 5, 6, 7, 8, 31),
                         [](const testing::TestParamInfo<int>& p) {
                           return "Level" + std::to_string(p.param);
                         });

}  // namespace
