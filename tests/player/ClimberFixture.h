#pragma once
// Runs the real engine headless, with physics, on the climber's fixture scenes
// (tests/fixtures/player): a level "3" with every tile map, hazards parked inactive on the
// climber's spot and two side passages; a level with only the two required maps; and "Ride",
// level "3" without the passages but with a one-way slab overhead inside the trigger of floor 5.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "creatures/Timer.h"
#include "engine/core/Object.h"
#include "engine/core/Settings.h"
#include "engine/tiles/TileMap.h"
#include "flow/SaveData.h"
#include "player/Player.h"
#include "player/PlayerMirror.h"
#include "presentation/CanvasManager.h"
#include "support/FixtureDir.h"
#include "support/HeadlessGame.h"

namespace playertest {

inline std::string FixtureDir() {
  return testsupport::FixtureDir("player");
}

inline engine::ProjectSettings FixtureSettings() {
  engine::ProjectSettings s;
  s.layers = {"Default", "Ground", "Player", "Hammer", "Enemy", "Trigger", "Platform", "Piece"};
  s.ignoredPairs = {{"Player", "Hammer"}, {"Piece", "Player"}};
  return s;
}

using testsupport::kFrame;

struct ClimberFixture : testsupport::HeadlessGame {
  // Starts `scene` with the process-wide values as a fresh process has them, and a countdown
  // that has not run out.
  explicit ClimberFixture(const std::string& scene = "3", bool paintFloor = true) {
    game::Timer::timer = 39.9f;
    Folder(FixtureDir()).WithSettings(FixtureSettings()).WithStore().WithPlatform();
    Open(scene);
    // The floor: one row of steel under the climber's feet, wide enough for both passages.
    if (paintFloor) Paint("SteelMap", -25, 25, -3, "Steel");
  }

  // Lets the climber drop onto the floor and settle there.
  void Settle() {
    Frames(30);
    ASSERT_TRUE(player().grounded) << "the climber should stand on the fixture floor";
  }

  engine::Object& climber() { return Named("Climber"); }
  game::Player& player() { return *climber().Get<game::Player>(); }
  game::PlayerMirror& mirror() { return *climber().Get<game::PlayerMirror>(); }
  game::CanvasManager& canvas() { return Only<game::CanvasManager>(); }
  engine::tiles::TileMap& Map(const std::string& name) {
    return *Named(name).Get<engine::tiles::TileMap>();
  }
  void Paint(const std::string& map, int x0, int x1, int y, const std::string& tile) {
    engine::TileRef ref;
    ref.path = tile;
    for (int x = x0; x <= x1; ++x) Map(map).SetTile(engine::Int3{x, y, 0}, ref);
  }
  std::optional<game::GameData> Saved() const { return game::SaveData::LoadGame(DataDir()); }
};

}  // namespace playertest
