#pragma once
// Runs the real engine headless on the small scenes of a fixture folder with everything the menu,
// the tally and the advertising managers reach: the folder's settings, an in-memory store, a data
// directory, recording audio, the app's per-scene systems, and the local advertising service with
// its hand-over to the game thread, installed as the app installs it. Each frame's input passes
// through the advertising system first, as in the app. The game's process-wide values are reset
// around every test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Systems.h"
#include "creatures/Timer.h"
#include "engine/ads/AdSystem.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/core/Engine.h"
#include "engine/core/Platform.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/core/Templates.h"
#include "engine/input/InputState.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/Log.h"
#include "engine/platform/MemoryStore.h"
#include "engine/render/SpriteLibrary.h"
#include "flow/SaveData.h"
#include "player/Player.h"
#include "presentation/CanvasManager.h"

namespace flowtest {

inline std::string FixtureDir(const std::string& area) {
  return std::string(FROSTPEAK_TEST_DIR) + "/fixtures/" + area;
}

class RecordingPlatform : public engine::Platform {
 public:
  explicit RecordingPlatform(std::string dir) : dir_(std::move(dir)) {}
  void Quit() override { quit_ = true; }
  bool QuitRequested() const override { return quit_; }
  void OpenURL(const std::string& url) override { opened.push_back(url); }
  const std::string& DataDir() const override { return dir_; }
  std::vector<std::string> opened;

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

class FlowScene : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  explicit FlowScene(std::string area) : dir_(FixtureDir(area)) {}

  void SetUp() override {
    ResetGameState();
    static int serial = 0;
    dataDir_ = ::testing::TempDir() + "/fp_flow_" + std::to_string(getpid()) + "_" +
               std::to_string(serial++);
    std::filesystem::remove_all(dataDir_);
    std::filesystem::create_directories(dataDir_);
    platform_ = std::make_unique<RecordingPlatform>(dataDir_);
    settings_ = engine::ProjectSettings::Load(dir_ + "/settings.json");
  }

  void TearDown() override {
    engine_.reset();
    ads_.reset();
    ResetGameState();
    std::filesystem::remove_all(dataDir_);
  }

  // Builds the engine (with the local service behaving as `config` says) and loads the scene:
  // its load steps run now, its start steps in the first frame.
  void Open(const std::string& scene, engine::ads::LocalAdConfig config = {}) {
    engine_.reset();
    ads_ = std::make_unique<engine::ads::AdSystem>(settings_, &log_, &store_, config);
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
    s.settings = &settings_;
    s.ads = &ads_->service();
    s.input = &input_;
    engine_ = std::make_unique<engine::Engine>(s, dir_ + "/scenes");
    app::InstallSystems(*engine_);
    ads_->Install(*engine_);
    engine_->Start(scene);
  }

  // Input for the frames to come, in the recorded-input format, counted from the next frame.
  void Script(const std::string& text) {
    script_ = std::make_unique<engine::input::ScriptedInput>(text, "test script");
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      audio_.SetFrame(static_cast<int>(engine_->frameCount()) + 1);
      input_ = script_ ? script_->Poll() : engine::input::InputState{};
      ads_->HandleInput(input_);
      app::BeforeFrame(*engine_, input_);
      engine_->RunFrame(kFrame);
      app::AfterFrame(*engine_);
      audio_.Update(kFrame);
    }
  }
  // Frames until `seconds` of real time have passed.
  void Seconds(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f)); }
  // Closes the advertisement on screen, as the player's close does, over the next frame.
  void CloseAd() {
    Script("0 adclose\n");
    Frames(1);
    script_.reset();
  }

  engine::World& world() { return engine_->world(); }
  std::string Scene() const { return engine_->ActiveSceneName(); }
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
  template <class T>
  T& Only() {
    T* c = world().FindOfKind<T>();
    if (!c) throw std::runtime_error(std::string("the scene has no ") + T::kKind);
    return *c;
  }

  void SaveRecord(int levelNo, int highScore, int score) {
    game::SaveData::SaveGame(dataDir_, game::GameData{levelNo, highScore, score}, log_);
  }
  std::optional<game::GameData> Record() const { return game::SaveData::LoadGame(dataDir_); }

  const std::vector<std::string>& Lines() const { return log_.Lines(); }
  int Count(const std::string& line) const {
    return static_cast<int>(std::count(Lines().begin(), Lines().end(), line));
  }
  // The log lines written from `from` on.
  std::vector<std::string> LinesFrom(size_t from) const {
    return {Lines().begin() + static_cast<std::ptrdiff_t>(std::min(from, Lines().size())),
            Lines().end()};
  }
  bool AdOnScreen() const { return ads_->Overlay().active; }

  std::string dir_;
  std::string dataDir_;
  engine::Log log_ = engine::Log::Capturing();
  engine::Random random_{1};
  engine::MemoryStore store_;
  engine::audio::RecordingAudio audio_;
  engine::ProjectSettings settings_;
  engine::input::InputState input_;
  std::unique_ptr<engine::input::ScriptedInput> script_;
  std::unique_ptr<RecordingPlatform> platform_;
  std::unique_ptr<engine::ads::AdSystem> ads_;
  std::unique_ptr<engine::Templates> templates_;
  std::unique_ptr<engine::render::SpriteLibrary> sprites_;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace flowtest
