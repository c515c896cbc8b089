#pragma once
// Runs the real engine headless on the fixture scenes of tests/fixtures/core.
#include <string>

#include "support/FixtureDir.h"
#include "support/HeadlessGame.h"

namespace enginetest {

inline std::string FixtureDir() {
  return testsupport::FixtureDir("core");
}

struct EngineFixture : testsupport::HeadlessGame {
  EngineFixture() {
    ScenesFrom(FixtureDir() + "/scenes").TemplatesFrom(FixtureDir() + "/templates");
    Build();
  }
};

}  // namespace enginetest
