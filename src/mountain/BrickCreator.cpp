#include "mountain/BrickCreator.h"

#include <algorithm>
#include <cstddef>
#include <span>

#include "engine/core/Kinds.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Services.h"
#include "engine/core/World.h"
#include "engine/tiles/Grid.h"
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
  if (!brickMap || !player || !cam || !brickMap->grid()) return;
  const float top = cam->ViewportToWorldPoint({1, 1, cam->nearClipPlane}).y;
  const float bottom = cam->ScreenToWorldPoint({0, 0, 0}).y;
  const float climberY = player->object().Position().y;
  // Where the cells lie this frame: a cell's centre is what brickMap->GetCellCenterWorld gives.
  const engine::tiles::GridGeometry grid = brickMap->grid()->Geometry();

  CollectCandidates(grid, climberY, top);
  PruneCandidates(grid, climberY, bottom);
  if (!tilePoses.empty() && !isCreated) Spawn();

  if (!obj && restartCycle) {
    StartSequence(Pause());
    restartCycle = false;
  }
}

void BrickCreator::CollectCandidates(const engine::tiles::GridGeometry& grid, float climberY,
                                     float top) {
  const engine::tiles::TileLayer& layer = brickMap->Layer();
  if (rowsVersion_ != layer.Version()) {
    rowYs_ = layer.RowIndices();
    rowsVersion_ = layer.Version();
  }
  // Only used cells can be candidates, and a cell's centre height depends on its row alone: one
  // height a row, then the row's bricks by x, bottom row first, as a scan of the bounds would.
  nextBand_.clear();
  for (size_t i = 0; i < rowYs_.size(); ++i) {
    const float cy = grid.CellCenter({0, rowYs_[i], 0}).y;
    if (cy > climberY && cy < top) nextBand_.push_back(i);
  }
  // The last collection listed every brick of these rows, and none has left the list since.
  if (nextBand_ == band_ && bandVersion_ == layer.Version() && !dropped_) return;
  band_.swap(nextBand_);
  bandVersion_ = layer.Version();
  dropped_ = false;
  for (size_t i : band_) {
    const int32_t y = rowYs_[i];
    for (const engine::tiles::RowEntry& cell : layer.Row(y)) {
      const engine::Int3 p{cell.x, y, 0};
      if (!Listed(p)) tilePoses.push_back(p);
    }
  }
}

void BrickCreator::PruneCandidates(const engine::tiles::GridGeometry& grid, float climberY,
                                   float bottom) {
  if (tilePoses.empty()) return;
  const auto passed = [&](int32_t y) {
    const float cy = grid.CellCenter({0, y, 0}).y;
    return cy < climberY || cy < bottom;
  };
  // Nothing to drop while every candidate was seen holding its brick at this version of the layer
  // (bricks listed since were taken from it as it is) and none is passed: a cell's height follows
  // its row one way, so the lowest and the highest rows hold the extremes.
  const uint64_t version = brickMap->Layer().Version();
  if (heldVersion_ == version) {
    // The extremes of the entries counted so far, brought up to date with those added since (the
    // list only grows between removals, which start the count again).
    if (rowsCounted_ > tilePoses.size()) rowsCounted_ = 0;
    if (rowsCounted_ == 0) lowRow_ = highRow_ = tilePoses.front().y;
    for (; rowsCounted_ < tilePoses.size(); ++rowsCounted_) {
      lowRow_ = std::min(lowRow_, tilePoses[rowsCounted_].y);
      highRow_ = std::max(highRow_, tilePoses[rowsCounted_].y);
    }
    if (!passed(lowRow_) && !passed(highRow_)) return;
  }
  // The index moves on after a removal too: the entry that slides into place i waits a frame.
  bool erased = false;
  for (size_t i = 0; i < tilePoses.size(); ++i) {
    const engine::Int3 p = tilePoses[i];
    const float cy = brickMap->GetCellCenterWorld(p).y;
    if (!brickMap->HasTile(p) || cy < climberY || cy < bottom) {
      tilePoses.erase(tilePoses.begin() + static_cast<std::ptrdiff_t>(i));
      erased = true;
    }
  }
  // After a removal some entries went unchecked.
  heldVersion_ = erased ? 0 : version;
  dropped_ = dropped_ || erased;
  if (erased) rowsCounted_ = 0;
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
