#pragma once
// Runs the engine headless, with physics, a memory store and the fixture sprite sheet, on the
// small bonus-stage scenes of tests/fixtures/bonus. The process-wide flags start cleared.
#include <memory>
#include <string>

#include "app/Systems.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/platform/Log.h"
#include "engine/platform/MemoryStore.h"
#include "engine/render/SpriteLibrary.h"
#include "player/Player.h"
#include "presentation/CanvasManager.h"

namespace bonustest {

inline std::string FixtureDir() {
  return std::string(FROSTPEAK_TEST_DIR) + "/fixtures/bonus";
}

struct BonusFixture {
  static constexpr float kFrame = 1.0f / 60.0f;

  engine::Log log = engine::Log::Capturing();
  engine::Random random{1};
  engine::MemoryStore store;
  engine::render::SpriteLibrary sprites{FixtureDir()};
  engine::Templates templates{FixtureDir() + "/templates"};
  std::unique_ptr<engine::Engine> engine;

  explicit BonusFixture(const std::string& scene) {
    game::Player::inBonusStage = false;
    game::Player::levelCleared = false;
    game::CanvasManager::score = 0;
    engine::Services s;
    s.log = &log;
    s.random = &random;
    s.store = &store;
    s.sprites = &sprites;
    s.templates = &templates;
    engine = std::make_unique<engine::Engine>(s, FixtureDir() + "/scenes");
    app::InstallSystems(*engine);
    engine->Start(scene);
  }
  ~BonusFixture() {
    game::Player::inBonusStage = false;
    game::Player::levelCleared = false;
    game::CanvasManager::score = 0;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->RunFrame(kFrame);
  }
  engine::World& world() { return engine->world(); }
  template <class T>
  T& Single() {
    return *world().FindOfKind<T>();
  }
};

}  // namespace bonustest
