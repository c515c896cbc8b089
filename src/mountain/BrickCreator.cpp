#include "mountain/BrickCreator.h"

#include <algorithm>
#include <cstddef>
#include <span>

#include "engine/core/Kinds.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Services.h"
#include "engine/core/World.h"
#include "engine/tiles/TileLayer.h"

FP_REGISTER_KIND(game::BrickCreator)

namespace game {

void BrickCreator::Start() {
  cam = engine::render::Camera::Main(world());
  brickMap = object().Get<engine::tiles::TileMap>();
  player = world().FindOfKind<PlayerMirror>();
  isCreated = true;
  StartSequence(WarmUp());
}

engine::Task BrickCreator::WarmUp() {
  co_await engine::WaitGame(kWarmUp);
  isCreated = false;
}

engine::Task BrickCreator::Pause() {
  const int32_t seconds = services().random->RangeInclusive(kPauseMin, kPauseMax);
  co_await engine::WaitGame(static_cast<float>(seconds));
  isCreated = false;
}

bool BrickCreator::Listed(const engine::Int3& cell) const {
  return std::find(tilePoses.begin(), tilePoses.end(), cell) != tilePoses.end();
}

void BrickCreator::Update() {
  if (!brickMap || !player || !cam) return;
  const float top = cam->ViewportToWorldPoint({1, 1, cam->nearClipPlane}).y;
  const float bottom = cam->ScreenToWorldPoint({0, 0, 0}).y;
  const float climberY = player->object().Position().y;

  CollectCandidates(climberY, top);
  PruneCandidates(climberY, bottom);
  if (!tilePoses.empty() && !isCreated) Spawn();

  if (!obj && restartCycle) {
    StartSequence(Pause());
    restartCycle = false;
  }
}

void BrickCreator::CollectCandidates(float climberY, float top) {
  // Only used cells can be candidates, and a cell's centre height depends on its row alone: one
  // height a row, then the row's bricks by x, bottom row first, as a scan of the bounds would.
  const engine::tiles::TileLayer& layer = brickMap->Layer();
  for (int32_t y : layer.RowIndices()) {
    const std::span<const engine::tiles::RowEntry> row = layer.Row(y);
    const float cy = brickMap->GetCellCenterWorld({row.front().x, y, 0}).y;
    if (!(cy > climberY && cy < top)) continue;
    for (const engine::tiles::RowEntry& cell : row) {
      const engine::Int3 p{cell.x, y, 0};
      if (!Listed(p)) tilePoses.push_back(p);
    }
  }
}

void BrickCreator::PruneCandidates(float climberY, float bottom) {
  // The index moves on after a removal too: the entry that slides into place i waits a frame.
  for (size_t i = 0; i < tilePoses.size(); ++i) {
    const engine::Int3 p = tilePoses[i];
    const float cy = brickMap->GetCellCenterWorld(p).y;
    if (!brickMap->HasTile(p) || cy < climberY || cy < bottom)
      tilePoses.erase(tilePoses.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void BrickCreator::Spawn() {
  // The draw ends one short of the last entry: with two or more candidates the newest one is
  // never chosen.
  const int32_t count = static_cast<int32_t>(tilePoses.size());
  const int32_t k = count == 1 ? 0 : services().random->RangeInclusive(0, count - 2);
  const engine::Int3 chosen = tilePoses[static_cast<size_t>(k)];
  // Under the lower of two stacked candidates.
  const bool stacked = Listed(engine::Int3{chosen.x, chosen.y - 1, 0});
  const engine::Int3 target{chosen.x, chosen.y - (stacked ? 2 : 1), 0};
  targetPos = brickMap->GetCellCenterWorld(target);
  targetPosAdjusted = engine::Vec3{targetPos.x, targetPos.y - kHangBelow, 0};
  engine::Object* copy = ice ? world().Instantiate(ice.name, targetPosAdjusted, 0) : nullptr;
  obj = copy ? copy->handle() : engine::ObjectHandle();
  isCreated = true;
  restartCycle = true;
}

}  // namespace game
