#pragma once
// Runs the engine headless, with physics, a memory store and the fixture sprite sheet, on the
// small bonus-stage scenes of tests/fixtures/bonus. The process-wide flags start cleared.
#include <string>

#include "support/FixtureDir.h"
#include "support/HeadlessGame.h"

namespace bonustest {

inline std::string FixtureDir() {
  return testsupport::FixtureDir("bonus");
}

struct BonusFixture : testsupport::HeadlessGame {
  explicit BonusFixture(const std::string& scene) {
    Folder(FixtureDir()).WithStore();
    Open(scene);
  }
};

}  // namespace bonustest
