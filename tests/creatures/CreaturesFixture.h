#pragma once
// Runs the real engine headless, with physics and the project's collision layers, on the small
// scenes of tests/fixtures/creatures/scenes. Sprites, tiles and templates are the game's own
// (assets/), so the monster, ice block, icicle and route bird are the templates a level author
// places. Sounds are recorded, the store lives in memory, and the process-wide values are reset
// around every test.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/Systems.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/platform/MemoryStore.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tiles/TileMap.h"
#include "engine/tiles/TileSet.h"
#include "player/Player.h"
#include "presentation/CanvasManager.h"

namespace creaturestest {

constexpr float kFrame = 1.0f / 60.0f;

inline void ResetGameState() {
  game::Player::inBonusStage = false;
  game::Player::levelCleared = false;
  game::CanvasManager::score = 0;
}

struct CreaturesFixture {
  engine::Log log = engine::Log::Capturing();
  engine::Random random;
  engine::MemoryStore store;
  engine::ProjectSettings settings =
      engine::ProjectSettings::Load(std::string(FROSTPEAK_ASSET_DIR) + "/settings.json");
  engine::render::SpriteLibrary sprites{FROSTPEAK_ASSET_DIR};
  engine::Templates templates{std::string(FROSTPEAK_ASSET_DIR) + "/templates"};
  engine::audio::RecordingAudio audio;
  std::unique_ptr<engine::Engine> engine;

  explicit CreaturesFixture(const std::string& scene, uint64_t seed = 1) : random(seed) {
    ResetGameState();
    engine::Services s;
    s.log = &log;
    s.random = &random;
    s.store = &store;
    s.settings = &settings;
    s.sprites = &sprites;
    s.templates = &templates;
    s.audio = &audio;
    engine = std::make_unique<engine::Engine>(
        s, std::string(FROSTPEAK_TEST_DIR) + "/fixtures/creatures/scenes");
    app::InstallSystems(*engine);
    engine->Start(scene);
  }
  ~CreaturesFixture() {
    engine.reset();
    ResetGameState();
  }
  CreaturesFixture(const CreaturesFixture&) = delete;
  CreaturesFixture& operator=(const CreaturesFixture&) = delete;

  void Frame() {
    audio.SetFrame(static_cast<int>(engine->frameCount()) + 1);
    engine->RunFrame(kFrame);
    app::AfterFrame(*engine);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Frames until `done` holds after one; the number of frames it took, or -1 past `limit`.
  template <class F>
  int FramesUntil(F done, int limit = 2000) {
    for (int i = 1; i <= limit; ++i) {
      Frame();
      if (done()) return i;
    }
    return -1;
  }

  engine::World& world() { return engine->world(); }
  engine::Time& time() { return engine->time(); }
  double now() { return engine->time().time(); }

  engine::Object& Obj(const std::string& path) {
    engine::Object* o = world().FindByPath(path);
    if (!o) throw std::runtime_error("the fixture scene has no object " + path);
    return *o;
  }
  template <class T>
  T& Get(const std::string& path) {
    T* c = Obj(path).Get<T>();
    if (!c) throw std::runtime_error(path + " has no " + T::kKind);
    return *c;
  }
  engine::tiles::TileMap& Map(const std::string& name) {
    return Get<engine::tiles::TileMap>("Grid/" + name);
  }
  // Paints cells x0..x1 of row y (an empty tile name clears them).
  void Paint(const std::string& map, int x0, int x1, int y, const std::string& tile) {
    engine::TileRef ref;
    ref.path = tile;
    for (int x = x0; x <= x1; ++x) Map(map).SetTile(engine::Int3{x, y, 0}, ref);
  }
  std::string TileName(const std::string& map, int x, int y) {
    const engine::tiles::Tile* t = Map(map).GetTile(engine::Int3{x, y, 0});
    return t ? t->name : std::string();
  }

  // How many times a sound was started as an effect.
  int Played(const std::string& clip) const {
    int n = 0;
    for (const auto& e : audio.Events())
      if (e.kind == engine::audio::AudioEventKind::PlayOneShot && e.clip == clip) ++n;
    return n;
  }

  // Brings a parked trigger (tagged "Hammer", "Hammer2" or "Player") to a point and switches it
  // on, so that the next physics step meets whatever lies there.
  void Strike(const std::string& path, engine::Vec3 at) {
    engine::Object& o = Obj(path);
    o.SetPosition(at);
    o.SetActive(true);
  }
  void Park(const std::string& path) {
    engine::Object& o = Obj(path);
    o.SetActive(false);
    o.SetPosition({0, -50, 0});
  }
};

}  // namespace creaturestest
