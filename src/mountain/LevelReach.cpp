/*
 * Derives the world span that the main camera covers, then maps its bottom and top to grid rows.
 */
#include "mountain/LevelReach.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/tiles/Grid.h"
#include "presentation/CameraMovement.h"

namespace game {

std::optional<LevelReach> ReachOf(const engine::World& w) {
  const engine::render::Camera* camera = engine::render::Camera::Main(w);
  if (!camera) return std::nullopt;
  const float startY = camera->object().Position().y;
  float highest = startY;
  // Without a CameraMovement, or with maxY below the start, the starting height stands.
  if (const auto* follow = camera->object().Get<CameraMovement>())
    highest = std::max(highest, follow->maxY);
  const float half = camera->orthographicSize;
  // A start of 0, a highest of 3 and a half of 1 give bottom -1 and top 4.
  return LevelReach{startY - half, highest + half, half * camera->aspect(), half};
}

RowSpan RowsOf(const LevelReach& reach, const engine::tiles::Grid& grid) {
  return {grid.WorldToCell({0, reach.bottom, 0}).y, grid.WorldToCell({0, reach.top, 0}).y};
}

}  // namespace game
