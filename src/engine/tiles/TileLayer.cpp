/*
 * Stores painted cells as a map of rows, each a vector sorted by x, so lookups are a map search
 * followed by a binary search. Set, Clear and ClearAll report real changes through Changed(),
 * which both journals the row and renews the version. TakeDirtyRows() drains that journal but
 * leaves the version alone, since the cells stay the same.
 */
#include "engine/tiles/TileLayer.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <string>
#include <utility>

namespace engine::tiles {

namespace {

// One counter for every layer of the process, so no two contents ever share a version.
std::uint64_t NewVersion() {
  static std::atomic<std::uint64_t> last{0};
  // Relaxed order suffices because only the uniqueness of the number matters; no other data is
  // published through it. The first version handed out is 1.
  return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

}  // namespace

TileLayer::TileLayer() : version_(NewVersion()) {}

TileLayer::TileLayer(TileLayer&& other) noexcept
    : rows_(std::move(other.rows_)), dirty_(std::move(other.dirty_)), version_(other.version_) {
  // A moved-from container is only promised to be valid, not empty, so both are cleared
  // explicitly. The fresh version is needed because the old one now belongs to the contents that
  // moved.
  other.rows_.clear();
  other.dirty_.clear();
  other.version_ = NewVersion();
}

TileLayer& TileLayer::operator=(TileLayer&& other) noexcept {
  // Without this check a self-move would clear the layer's own rows below.
  if (this == &other) return *this;
  rows_ = std::move(other.rows_);
  dirty_ = std::move(other.dirty_);
  version_ = other.version_;
  other.rows_.clear();
  other.dirty_.clear();
  other.version_ = NewVersion();
  return *this;
}

void TileLayer::Changed(std::int32_t y) {
  dirty_.insert(y);
  version_ = NewVersion();
}

TileLayer::RowCells::const_iterator TileLayer::LowerBound(const RowCells& row, std::int32_t x) {
  return std::lower_bound(row.begin(), row.end(), x,
                          [](const RowEntry& e, std::int32_t v) { return e.x < v; });
}

const RowEntry* TileLayer::Find(const Cell& c) const {
  if (c.z != 0) return nullptr;
  const auto it = rows_.find(c.y);
  if (it == rows_.end()) return nullptr;
  const auto e = LowerBound(it->second, c.x);
  return e != it->second.end() && e->x == c.x ? &*e : nullptr;
}

std::optional<TileId> TileLayer::Get(const Cell& c) const {
  if (const RowEntry* e = Find(c)) return e->tile;
  return std::nullopt;
}

void TileLayer::Set(const Cell& c, TileId tile) {
  if (c.z != 0) {
    throw std::invalid_argument("tile layers hold only cells with z = 0, not z = " +
                                std::to_string(c.z));
  }
  // This may create the row, but it cannot stay empty: a new row has no matching entry, so the
  // insert below always follows.
  RowCells& row = rows_[c.y];
  // LowerBound returns a const iterator; its offset is applied to begin() to get one that can
  // modify the row. With cells at x = 2, 5 and 9, setting x = 7 gives offset 2 and inserts before
  // 9.
  const auto at = row.begin() + (LowerBound(row, c.x) - row.cbegin());
  if (at != row.end() && at->x == c.x) {
    if (at->tile == tile) return;
    at->tile = tile;
  } else {
    row.insert(at, {c.x, tile});
  }
  Changed(c.y);
}

void TileLayer::Clear(const Cell& c) {
  if (c.z != 0) return;
  const auto it = rows_.find(c.y);
  if (it == rows_.end()) return;
  RowCells& row = it->second;
  const auto at = row.begin() + (LowerBound(row, c.x) - row.cbegin());
  if (at == row.end() || at->x != c.x) return;
  row.erase(at);
  // CellBounds() calls front() and back() on each row and Empty() looks only at rows_, so an
  // emptied row must go.
  if (row.empty()) rows_.erase(it);
  Changed(c.y);
}

void TileLayer::ClearAll() {
  // Rows are journalled before they are dropped, as their indices come from rows_. An empty layer
  // runs no iteration and keeps its version.
  for (const auto& [y, row] : rows_) Changed(y);
  rows_.clear();
}

std::size_t TileLayer::Count() const {
  std::size_t n = 0;
  for (const auto& [y, row] : rows_) n += row.size();
  return n;
}

CellBox TileLayer::CellBounds() const {
  if (rows_.empty()) return {};
  // Rows are sorted by x, so their first and last entries are enough. Row -1 spanning x 3 to 7 and
  // row 2 spanning x 0 to 4 give origin (0, -1) and size (8, 4).
  std::int32_t minX = rows_.begin()->second.front().x;
  std::int32_t maxX = rows_.begin()->second.back().x;
  for (const auto& [y, row] : rows_) {
    minX = std::min(minX, row.front().x);
    maxX = std::max(maxX, row.back().x);
  }
  const std::int32_t minY = rows_.begin()->first;
  const std::int32_t maxY = rows_.rbegin()->first;
  return {{minX, minY, 0}, {maxX - minX + 1, maxY - minY + 1, 1}};
}

std::vector<std::int32_t> TileLayer::TakeDirtyRows() {
  // The set holds a row once however often it changed, and yields the rows in ascending order.
  std::vector<std::int32_t> rows(dirty_.begin(), dirty_.end());
  dirty_.clear();
  return rows;
}

std::span<const RowEntry> TileLayer::Row(std::int32_t y) const {
  const auto it = rows_.find(y);
  if (it == rows_.end()) return {};
  return it->second;
}

std::vector<std::int32_t> TileLayer::RowIndices() const {
  std::vector<std::int32_t> ys;
  ys.reserve(rows_.size());
  for (const auto& [y, row] : rows_) ys.push_back(y);
  return ys;
}

}  // namespace engine::tiles
