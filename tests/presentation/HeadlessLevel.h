#pragma once
// Runs the real engine headless on the small scenes of one folder under tests/fixtures, with the
// services a level needs: templates, an in-memory store, a data directory, recording audio and
// the app's per-scene systems. The game's process-wide values are reset around every test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/Systems.h"
#include "creatures/Timer.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/core/Engine.h"
#include "engine/core/Platform.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/platform/Log.h"
#include "engine/platform/MemoryStore.h"
#include "engine/render/SpriteLibrary.h"
#include "player/Player.h"
#include "presentation/CanvasManager.h"

namespace leveltest {

inline std::string FixtureDir(const std::string& area) {
  return std::string(FROSTPEAK_TEST_DIR) + "/fixtures/" + area;
}

class TestPlatform : public engine::Platform {
 public:
  explicit TestPlatform(std::string dir) : dir_(std::move(dir)) {}
  void Quit() override { quit_ = true; }
  bool QuitRequested() const override { return quit_; }
  void OpenURL(const std::string&) override {}
  const std::string& DataDir() const override { return dir_; }

 private:
  std::string dir_;
  bool quit_ = false;
};

inline void ResetGameState() {
  game::Player::life = 0;
  game::Player::inBonusStage = false;
  game::Player::levelCleared = false;
  game::CanvasManager::score = 0;
  game::CanvasManager::winnerBonus = false;
  game::Timer::timer = 0;
}

class HeadlessLevel : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  // The fixture folder: scenes/, templates/ and whatever the scenes name (maps, tiles).
  explicit HeadlessLevel(std::string area) : dir_(FixtureDir(area)) {}

  void SetUp() override {
    ResetGameState();
    static int serial = 0;
    dataDir_ = ::testing::TempDir() + "/fp_level_" + std::to_string(getpid()) + "_" +
               std::to_string(serial++);
    std::filesystem::remove_all(dataDir_);
    std::filesystem::create_directories(dataDir_);
    platform_ = std::make_unique<TestPlatform>(dataDir_);
    UseFolder(dir_);
  }

  // Runs the engine on the scenes, templates and assets of another folder from now on.
  void UseFolder(const std::string& dir) {
    engine_.reset();
    dir_ = dir;
    templates_ = std::make_unique<engine::Templates>(dir_ + "/templates");
    sprites_ = std::make_unique<engine::render::SpriteLibrary>(dir_);
    engine::Services s;
    s.log = &log_;
    s.random = &random_;
    s.store = &store_;
    s.platform = platform_.get();
    s.templates = templates_.get();
    s.audio = &audio_;
    s.sprites = sprites_.get();
    engine_ = std::make_unique<engine::Engine>(s, dir_ + "/scenes");
    app::InstallSystems(*engine_);
  }

  void TearDown() override {
    engine_.reset();
    ResetGameState();
    std::filesystem::remove_all(dataDir_);
  }

  // Loads the scene: its load steps run, its start steps run in the first frame.
  void Open(const std::string& scene) { engine_->Start(scene); }
  void Frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) {
      audio_.SetFrame(static_cast<int>(engine_->frameCount()) + 1);
      engine_->RunFrame(dt);
    }
  }
  // Frames until `seconds` of real time have passed.
  void Seconds(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f)); }

  engine::World& world() { return engine_->world(); }
  engine::Time& time() { return engine_->time(); }
  engine::Object& Find(const std::string& path) {
    engine::Object* o = world().FindByPath(path);
    if (!o) throw std::runtime_error("the fixture scene has no object " + path);
    return *o;
  }
  template <class T>
  T& Get(const std::string& path) {
    T* c = Find(path).Get<T>();
    if (!c) throw std::runtime_error(path + " has no " + T::kKind);
    return *c;
  }

  std::string dir_;
  std::string dataDir_;
  engine::Log log_ = engine::Log::Capturing();
  engine::Random random_{1};
  engine::MemoryStore store_;
  engine::audio::RecordingAudio audio_;
  std::unique_ptr<TestPlatform> platform_;
  std::unique_ptr<engine::Templates> templates_;
  std::unique_ptr<engine::render::SpriteLibrary> sprites_;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace leveltest
