#pragma once
// Runs the real engine headless on the small scenes of one folder under tests/fixtures, with the
// services a level needs: templates, an in-memory store, a data directory and recording audio.
// The game's process-wide values are reset around every test.
#include <gtest/gtest.h>

#include <string>

#include "support/FixtureDir.h"
#include "support/HeadlessGame.h"

namespace leveltest {

using testsupport::FixtureDir;
using testsupport::ResetGameState;

class HeadlessLevel : public ::testing::Test, public testsupport::HeadlessGame {
 protected:
  // The fixture folder: scenes/, templates/ and whatever the scenes name (maps, tiles).
  explicit HeadlessLevel(const std::string& area) {
    Folder(FixtureDir(area)).WithStore().WithPlatform().WithAudio();
  }

  void SetUp() override { Build(); }

  // Runs the engine on the scenes, templates and assets of another folder from now on.
  void UseFolder(const std::string& dir) {
    Folder(dir);
    Build();
  }
};

}  // namespace leveltest
