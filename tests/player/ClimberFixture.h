#pragma once
// Runs the real engine headless, with physics, on the climber's fixture scenes
// (tests/fixtures/player): a level "3" with every tile map, hazards parked inactive on the
// climber's spot and two side passages; and a level with only the two required maps.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/Systems.h"
#include "creatures/Timer.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Platform.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/core/Templates.h"
#include "engine/input/InputState.h"
#include "engine/platform/Log.h"
#include "engine/platform/MemoryStore.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/tiles/TileMap.h"
#include "flow/SaveData.h"
#include "player/Player.h"
#include "player/PlayerMirror.h"
#include "presentation/CanvasManager.h"

namespace playertest {

inline std::string FixtureDir() {
  return std::string(FROSTPEAK_TEST_DIR) + "/fixtures/player";
}

// A platform whose private directory is a fresh temporary folder.
class TempPlatform : public engine::Platform {
 public:
  TempPlatform() {
    static int serial = 0;
    dir_ = (std::filesystem::temp_directory_path() /
            ("frostpeak-player-" + std::to_string(::getpid()) + "-" + std::to_string(++serial)))
               .string();
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  ~TempPlatform() override { std::filesystem::remove_all(dir_); }
  void Quit() override {}
  bool QuitRequested() const override { return false; }
  void OpenURL(const std::string&) override {}
  const std::string& DataDir() const override { return dir_; }

 private:
  std::string dir_;
};

inline engine::ProjectSettings FixtureSettings() {
  engine::ProjectSettings s;
  s.layers = {"Default", "Ground", "Player", "Hammer", "Enemy", "Trigger", "Platform", "Piece"};
  s.ignoredPairs = {{"Player", "Hammer"}, {"Piece", "Player"}};
  return s;
}

constexpr float kFrame = 1.0f / 60.0f;

struct ClimberFixture {
  engine::Log log = engine::Log::Capturing();
  engine::Random random{1};
  engine::Templates templates{FixtureDir() + "/templates"};
  engine::MemoryStore store;
  TempPlatform platform;
  engine::ProjectSettings settings = FixtureSettings();
  engine::render::SpriteLibrary sprites{FixtureDir()};
  engine::input::InputState input;
  std::unique_ptr<engine::Engine> engine;

  // Starts `scene` with the process-wide values as a fresh process has them, and a countdown
  // that has not run out.
  explicit ClimberFixture(const std::string& scene = "3", bool paintFloor = true) {
    game::Player::life = 0;
    game::Player::inBonusStage = false;
    game::Player::levelCleared = false;
    game::CanvasManager::score = 0;
    game::CanvasManager::winnerBonus = false;
    game::Timer::timer = 39.9f;
    engine::Services s;
    s.log = &log;
    s.random = &random;
    s.templates = &templates;
    s.store = &store;
    s.platform = &platform;
    s.settings = &settings;
    s.sprites = &sprites;
    s.input = &input;
    engine = std::make_unique<engine::Engine>(s, FixtureDir() + "/scenes");
    app::InstallSystems(*engine);
    engine->Start(scene);
    // The floor: one row of steel under the climber's feet, wide enough for both passages.
    if (paintFloor) Paint("SteelMap", -25, 25, -3, "Steel");
  }

  engine::World& world() { return engine->world(); }
  engine::Time& time() { return engine->time(); }
  std::string scene() const { return engine->ActiveSceneName(); }

  // One frame as the app runs it. The keys that went down count for that frame only.
  void Frame() {
    app::BeforeFrame(*engine, input);
    engine->RunFrame(kFrame);
    app::AfterFrame(*engine);
    input.keysDown.reset();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Runs frames until `done` holds (checked after each frame); gives the frames it took, or -1.
  int FramesUntil(const std::function<bool()>& done, int limit = 1000) {
    for (int i = 1; i <= limit; ++i) {
      Frame();
      if (done()) return i;
    }
    return -1;
  }
  // Lets the climber drop onto the floor and settle there.
  void Settle() {
    Frames(30);
    ASSERT_TRUE(player().grounded) << "the climber should stand on the fixture floor";
  }

  engine::Object& Obj(const std::string& name) {
    engine::Object* o = world().Find(name);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
  engine::Object& climber() { return Obj("Climber"); }
  game::Player& player() { return *climber().Get<game::Player>(); }
  game::PlayerMirror& mirror() { return *climber().Get<game::PlayerMirror>(); }
  game::CanvasManager& canvas() { return *world().FindOfKind<game::CanvasManager>(); }
  engine::tiles::TileMap& Map(const std::string& name) {
    return *Obj(name).Get<engine::tiles::TileMap>();
  }
  void Paint(const std::string& map, int x0, int x1, int y, const std::string& tile) {
    engine::TileRef ref;
    ref.path = tile;
    for (int x = x0; x <= x1; ++x) Map(map).SetTile(engine::Int3{x, y, 0}, ref);
  }
  std::optional<game::GameData> Saved() const {
    return game::SaveData::LoadGame(platform.DataDir());
  }
};

}  // namespace playertest
