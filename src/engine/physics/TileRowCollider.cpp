/*
 * Turns edits of single cells or whole rows into box fixtures, one per unbroken run of columns.
 * Edits change only the sorted cell lists and set two flags, one on the row and one on the map;
 * Flush tests the map's flag first, then hands the marked rows to Rebuild. Until then the built
 * runs may differ from the cells, so Occupied and Bounds already show an edit that RunCount does
 * not.
 */
#include "engine/physics/TileRowCollider.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/physics/PhysicsWorld.h"

namespace engine::physics {

namespace {
constexpr float kMinCellSize = 1e-3f;
}  // namespace

TileRowCollider::TileRowCollider(PhysicsWorld& world, const TileRowDef& def)
    : world_(world), def_(def) {
  // A zero or negative size would give boxes without area, so it is raised to the minimum.
  def_.cellSize = std::max(def_.cellSize, kMinCellSize);
  collider_ = world_.NewTileCollider(this, def_, body_);
}

TileRowCollider::~TileRowCollider() = default;

void TileRowCollider::SetRow(int y, const std::vector<int>& occupiedX) {
  std::vector<int> cells = occupiedX;
  // Sorted, unique columns are what the comparison below, the binary searches and the run building
  // rely on.
  std::sort(cells.begin(), cells.end());
  cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
  auto it = rows_.find(y);
  if (it == rows_.end()) {
    if (cells.empty()) return;
    it = rows_.emplace(y, Row{}).first;
  }
  Row& row = it->second;
  if (row.cells == cells) return;
  row.cells = std::move(cells);
  row.dirty = true;
  dirty_ = true;
}

void TileRowCollider::SetCell(int x, int y, bool occupied) {
  auto it = rows_.find(y);
  if (it == rows_.end()) {
    if (!occupied) return;
    it = rows_.emplace(y, Row{}).first;
  }
  Row& row = it->second;
  // One search gives both the answer and the insertion point that keeps the columns sorted.
  auto at = std::lower_bound(row.cells.begin(), row.cells.end(), x);
  const bool present = at != row.cells.end() && *at == x;
  if (present == occupied) return;
  if (occupied) {
    row.cells.insert(at, x);
  } else {
    row.cells.erase(at);
  }
  row.dirty = true;
  dirty_ = true;
}

bool TileRowCollider::Occupied(int x, int y) const {
  auto it = rows_.find(y);
  return it != rows_.end() &&
         std::binary_search(it->second.cells.begin(), it->second.cells.end(), x);
}

// Rows stay in the table because their runs still hold fixtures, which the next Flush destroys.
void TileRowCollider::Clear() {
  for (auto& [y, row] : rows_) {
    if (row.cells.empty()) continue;
    row.cells.clear();
    row.dirty = true;
    dirty_ = true;
  }
}

void TileRowCollider::Flush() {
  if (!dirty_) return;
  dirty_ = false;
  for (auto it = rows_.begin(); it != rows_.end();) {
    Row& row = it->second;
    if (row.dirty) Rebuild(it->first, row);
    // A row with cells but no runs is kept: that is how a disabled map remembers its tiles.
    if (row.cells.empty() && row.runs.empty()) {
      it = rows_.erase(it);
    } else {
      ++it;
    }
  }
}

void TileRowCollider::Rebuild(int y, Row& row) {
  row.dirty = false;
  std::vector<Run> wanted;
  // While disabled no runs are wanted, so the old ones are destroyed below. Otherwise columns 1,
  // 2, 3, 7 give the runs 1 to 3 and 7 to 7.
  if (world_.IsEnabled(collider_)) {
    for (std::size_t i = 0; i < row.cells.size();) {
      std::size_t j = i;
      while (j + 1 < row.cells.size() && row.cells[j + 1] == row.cells[j] + 1) ++j;
      wanted.push_back({row.cells[i], row.cells[j], nullptr});
      i = j + 1;
    }
  }
  // Keep the runs that stay as they were; both lists are ordered by their first column.
  std::size_t i = 0, j = 0;
  while (i < row.runs.size()) {
    Run& old = row.runs[i];
    while (j < wanted.size() && wanted[j].x0 < old.x0) ++j;
    // Both ends must match: if 1 to 3 grows to 1 to 4, the old box is destroyed and a new one
    // built.
    if (j < wanted.size() && wanted[j].x0 == old.x0 && wanted[j].x1 == old.x1) {
      wanted[j].fixture = old.fixture;
    } else {
      world_.DestroyFixture(old.fixture);
    }
    ++i;
  }
  const float c = def_.cellSize;
  for (Run& run : wanted) {
    if (run.fixture != nullptr) continue;
    const float cells = static_cast<float>(run.x1 - run.x0 + 1);
    // Relative to the map's origin. With cell size 0.5, columns 2 to 4 give 3 cells, centre x (2 +
    // 1.5) * 0.5 = 1.75 and half width 0.75, so the box spans 1.0 to 2.5.
    const Vec2 center{(static_cast<float>(run.x0) + 0.5f * cells) * c,
                      (static_cast<float>(y) + 0.5f) * c};
    run.fixture = world_.CreateFixture(collider_.index, center, {0.5f * cells * c, 0.5f * c}, 0);
    world_.WakeOverlapping(run.fixture);
  }
  row.runs = std::move(wanted);
}

// Cells are left alone, so MarkAllDirty and a Flush can build the runs again.
void TileRowCollider::DropFixtures() {
  for (auto& [y, row] : rows_) {
    for (Run& run : row.runs) world_.DestroyFixture(run.fixture);
    row.runs.clear();
  }
}

void TileRowCollider::MarkAllDirty() {
  for (auto& [y, row] : rows_) row.dirty = true;
  dirty_ = true;
}

Aabb TileRowCollider::CellBounds(int x, int y) const {
  const float c = def_.cellSize;
  const Vec2 lower{def_.origin.x + static_cast<float>(x) * c,
                   def_.origin.y + static_cast<float>(y) * c};
  return {lower, {lower.x + c, lower.y + c}};
}

Aabb TileRowCollider::Bounds() const {
  bool any = false;
  int minX = 0, maxX = 0, minY = 0, maxY = 0;
  for (const auto& [y, row] : rows_) {
    if (row.cells.empty()) continue;
    // The first occupied row seeds the limits; starting from 0 would stretch a map on columns 5 to
    // 8 back to column 0.
    if (!any) {
      minX = row.cells.front();
      maxX = row.cells.back();
      minY = maxY = y;
      any = true;
    }
    minX = std::min(minX, row.cells.front());
    maxX = std::max(maxX, row.cells.back());
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  }
  if (!any) return {def_.origin, def_.origin};
  return {CellBounds(minX, minY).lower, CellBounds(maxX, maxY).upper};
}

int TileRowCollider::RunCount() const {
  std::size_t n = 0;
  for (const auto& [y, row] : rows_) n += row.runs.size();
  return static_cast<int>(n);
}

std::vector<ColliderId> TileRowCollider::QueryOverlap(const Aabb& box, bool includeTriggers) const {
  std::vector<ColliderId> found = world_.QueryOverlap(box, kAllLayers, includeTriggers);
  // Removing the map's own id keeps the others in order.
  found.erase(std::remove(found.begin(), found.end(), collider_), found.end());
  return found;
}

std::vector<ColliderId> TileRowCollider::QueryCell(int x, int y, bool includeTriggers) const {
  return QueryOverlap(CellBounds(x, y), includeTriggers);
}

}  // namespace engine::physics
