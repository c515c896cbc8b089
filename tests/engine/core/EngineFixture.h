#pragma once
// Runs the real engine headless on the fixture scenes of tests/fixtures/core.
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/platform/Log.h"

namespace enginetest {

inline std::string FixtureDir() {
  return std::string(FROSTPEAK_TEST_DIR) + "/fixtures/core";
}

struct EngineFixture {
  engine::Log log = engine::Log::Capturing();
  engine::Random random{1};
  engine::Templates templates{FixtureDir() + "/templates"};
  std::unique_ptr<engine::Engine> engine;

  EngineFixture() {
    engine::Services s;
    s.log = &log;
    s.random = &random;
    s.templates = &templates;
    engine = std::make_unique<engine::Engine>(s, FixtureDir() + "/scenes");
  }
  void Frames(int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) engine->RunFrame(dt);
  }
  engine::World& world() { return engine->world(); }
};

}  // namespace enginetest
