#pragma once
// How far a level reaches, as the level author's tools see it: what its main camera can ever show,
// from the view it starts with up to the highest it rises (CameraMovement's maxY, reached in the
// bonus stage; the camera never goes down). Tiles outside that span are never seen or reached.
#include <cstdint>
#include <optional>

namespace engine {
class World;
namespace tiles {
class Grid;
}
}  // namespace engine

namespace game {

struct LevelReach {
  float bottom = 0, top = 0;  // world y
  float halfWidth = 0;        // half the view's width
  float halfHeight = 0;       // half the view's height
};

// Null when the scene has no main camera.
std::optional<LevelReach> ReachOf(const engine::World& w);

struct RowSpan {
  int32_t low = 0, high = 0;  // grid rows, both included
  bool Contains(int32_t row) const { return row >= low && row <= high; }
};

// The grid rows that the reach covers.
RowSpan RowsOf(const LevelReach& reach, const engine::tiles::Grid& grid);

}  // namespace game
