#pragma once
// Runs the real engine headless on the small scenes of a fixture folder with everything the menu,
// the tally and the advertising managers reach: the folder's settings, an in-memory store, a data
// directory, recording audio, and the local advertising service with its hand-over to the game
// thread, installed as the app installs it. Each frame's input passes through the advertising
// system first, as in the app. The game's process-wide values are reset around every test.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Settings.h"
#include "flow/SaveData.h"
#include "support/FixtureDir.h"
#include "support/HeadlessGame.h"

namespace flowtest {

using testsupport::FixtureDir;
using testsupport::ResetGameState;

class FlowScene : public ::testing::Test, public testsupport::HeadlessGame {
 protected:
  explicit FlowScene(const std::string& area) {
    Folder(FixtureDir(area)).WithStore().WithPlatform().WithAudio();
    WithSettings(engine::ProjectSettings::Load(FixtureDir(area) + "/settings.json"));
  }

  // Builds the engine (with the local service behaving as `config` says) and loads the scene:
  // its load steps run now, its start steps in the first frame.
  void Open(const std::string& scene, engine::ads::LocalAdConfig config = {}) {
    WithAds(config);
    Build();
    HeadlessGame::Open(scene);
  }

  // Closes the advertisement on screen, as the player's close does, over the next frame.
  void CloseAd() {
    Script("0 adclose\n");
    Frames(1);
    StopScript();
  }

  void SaveRecord(int levelNo, int highScore, int score) {
    game::SaveData::SaveGame(DataDir(), game::GameData{levelNo, highScore, score}, log);
  }
  std::optional<game::GameData> Record() const { return game::SaveData::LoadGame(DataDir()); }

  const std::vector<std::string>& Lines() const { return log.Lines(); }
  int Count(const std::string& line) const {
    return static_cast<int>(std::count(Lines().begin(), Lines().end(), line));
  }
  // The log lines written from `from` on.
  std::vector<std::string> LinesFrom(size_t from) const {
    return {Lines().begin() + static_cast<std::ptrdiff_t>(std::min(from, Lines().size())),
            Lines().end()};
  }
  bool AdOnScreen() const { return ads->Overlay().active; }
};

}  // namespace flowtest
