#pragma once
// Runs the real engine headless, with physics and the project's collision layers, on the small
// scenes of tests/fixtures/creatures/scenes. Sprites, tiles and templates are the game's own
// (assets/), so the monster, ice block, icicle and route bird are the templates a level author
// places. Sounds are recorded, the store lives in memory, and the process-wide values are reset
// around every test.
#include <cstdint>
#include <string>

#include "engine/audio/RecordingAudio.h"
#include "engine/core/Object.h"
#include "engine/core/Settings.h"
#include "engine/tiles/TileMap.h"
#include "engine/tiles/TileSet.h"
#include "support/FixtureDir.h"
#include "support/HeadlessGame.h"

namespace creaturestest {

using testsupport::kFrame;

struct CreaturesFixture : testsupport::HeadlessGame {
  explicit CreaturesFixture(const std::string& scene, uint64_t seed = 1) {
    Folder(FROSTPEAK_ASSET_DIR)
        .ScenesFrom(testsupport::FixtureDir("creatures") + "/scenes")
        .WithSettings(
            engine::ProjectSettings::Load(std::string(FROSTPEAK_ASSET_DIR) + "/settings.json"))
        .Seed(seed)
        .WithStore()
        .WithAudio();
    Open(scene);
  }

  double now() { return engine->time().time(); }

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
    engine::Object& o = Find(path);
    o.SetPosition(at);
    o.SetActive(true);
  }
  void Park(const std::string& path) {
    engine::Object& o = Find(path);
    o.SetActive(false);
    o.SetPosition({0, -50, 0});
  }
};

}  // namespace creaturestest
