// Every shipped level is won by its committed winning run (tests/recordings/level<N>-win.txt,
// made by frostpeak-solve): played headless in process through the game's own headless run, from
// a save that stands at that level, it catches the bonus bird, scores the bird's bonus, saves the
// win whole at the catch (the next level, the running total with the level's points and the score
// in one record, which the tally then shows and leaves as it is) and loads the tally 5.5 s of game
// time after the catch (the run closes the interstitial that comes between as soon as it is up;
// game time stands while it is). The test level is practice: its win saves nothing, and its tally
// goes back to the menu. Each run is played at seeds 1, 2 and 3, where the icicles fall otherwise,
// and at the seed its header says it was found at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/Session.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/ui/Widgets.h"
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

const int kLevels[] = {1, 2, 3, 4, 5, 6, 7, 8, 31};
const int kSeeds[] = {1, 2, 3};

std::string RunFile(int level) {
  return std::string(FROSTPEAK_TEST_DIR) + "/recordings/level" + std::to_string(level) + "-win.txt";
}

// The seed the run's header says it was found at ("... found by frostpeak-solve (seed N) ..."),
// or 0.
int FoundAt(int level) {
  std::ifstream in(RunFile(level));
  std::string line;
  std::getline(in, line);
  const std::string mark = "(seed ";
  const size_t at = line.find(mark);
  return at == std::string::npos ? 0 : std::atoi(line.c_str() + at + mark.size());
}

struct Case {
  int level;
  int seed;
};

std::vector<Case> Cases() {
  std::vector<Case> cases;
  for (int level : kLevels) {
    std::vector<int> seeds(std::begin(kSeeds), std::end(kSeeds));
    const int found = FoundAt(level);
    if (found > 0 && std::find(seeds.begin(), seeds.end(), found) == seeds.end())
      seeds.push_back(found);
    for (int seed : seeds) cases.push_back({level, seed});
  }
  return cases;
}

void PrintTo(const Case& c, std::ostream* os) {
  *os << "level " << c.level << " at seed " << c.seed;
}

class WinningRun : public testing::TestWithParam<Case> {};

TEST_P(WinningRun, CatchesTheBonusBirdAndTheTallyFollows) {
  const int level = GetParam().level;
  const uint64_t seed = static_cast<uint64_t>(GetParam().seed);
  const std::string scene = std::to_string(level);
  const std::string file = RunFile(level);
  std::ifstream in(file);
  ASSERT_TRUE(in) << "no winning run " << file << " (README, Making levels, says how to make one)";
  std::ostringstream text;
  text << in.rdbuf();

  const std::string dir =
      testsupport::FreshDir("winning_run_" + scene + "_seed" + std::to_string(seed));
  app::Options o;
  o.headless = true;
  o.scene = scene;
  app::HeadlessRuns runs(o, dir);
  runs.SetLogToStderr(false);
  // The test level is played from a save at another level, as the menu's practice button does.
  const bool practice = level == 31;
  const game::GameData start =
      practice ? game::GameData{3, 1000, 500} : game::GameData{level, 0, 0};
  runs.Begin(seed, &start);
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
    FAIL() << "no catch at seed " << seed << ": after " << frame << " frames the scene is "
           << e.ActiveSceneName() << ", the climber on floor " << (climber ? climber->floorNo : -1)
           << " with life " << game::Player::life << " (remake the run: tools/make-winning-runs "
           << scene << ")";
  }
  const double caughtAt = runs.engine().time().time();
  EXPECT_TRUE(game::Player::levelCleared);
  const engine::KeyValueStore* store = runs.engine().services().store;
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetInt("BonusPoint"), 1000 * level + 2000);
  // On the frame of the catch the whole win is saved (nothing of it in practice).
  const std::optional<game::GameData> won = game::SaveData::LoadGame(dir);
  ASSERT_TRUE(won.has_value());
  if (practice) {
    EXPECT_EQ(*won, start);
  } else {
    EXPECT_EQ(won->levelNo, level + 1);
    EXPECT_EQ(won->score, game::CanvasManager::score);
    EXPECT_GT(won->highScore, 1000 * level + 2000);
  }

  while (frame < kFrameLimit && runs.engine().ActiveSceneName() == scene) {
    runs.Frame(input.Poll());
    ++frame;
  }
  EXPECT_EQ(runs.engine().ActiveSceneName(), "LevelEndScene");
  // The tally's load is asked for on the first frame that ends the wait, and comes at its end.
  const double waited = runs.engine().time().time() - caughtAt;
  EXPECT_GE(waited, kCatchToTally - 1e-4);
  EXPECT_LT(waited, kCatchToTally + kFrame);

  // The tally counts what the record holds: the level's total is the running total's growth, and
  // it is saved nowhere again.
  runs.Frame(input.Poll());
  engine::World& tally = runs.engine().world();
  auto shown = [&tally](const char* path) {
    const engine::Object* o = tally.FindByPath(path);
    const auto* label = o ? o->Get<engine::ui::TextLabel>() : nullptr;
    return label ? label->text : std::string("(no ") + path + ")";
  };
  EXPECT_EQ(shown("Canvas/Mountain"),
            practice ? "PRACTICE" : "MOUNTAIN " + std::string(level < 10 ? "0" : "") + scene);
  EXPECT_EQ(shown("Canvas/GrandTotal/Value"), std::to_string(won->highScore));
  if (!practice) {
    EXPECT_EQ(shown("Canvas/Rows/Total/Value"), std::to_string(won->highScore - start.highScore));
  }
  // 4.5 s on: the next level, or the menu after the last one and after practice.
  for (int i = 0; i < 300; ++i) runs.Frame(input.Poll());
  EXPECT_EQ(game::SaveData::LoadGame(dir), won);
  const std::string next = std::to_string(level + 1);
  EXPECT_EQ(runs.engine().ActiveSceneName(),
            practice || !runs.engine().SceneExists(next) ? "Entry" : next);
}

INSTANTIATE_TEST_SUITE_P(Levels, WinningRun, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<Case>& p) {
                           return "Level" + std::to_string(p.param.level) + "Seed" +
                                  std::to_string(p.param.seed);
                         });

}  // namespace
