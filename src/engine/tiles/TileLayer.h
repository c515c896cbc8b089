#pragma once
// The painted cells of one tile map: which tile id each used cell holds. Storage is sparse and
// sorted (rows by y, and each row's cells by x), so every walk over the cells runs bottom row
// first, left to right, the same way on every run.
//
// The layer also keeps a journal of the rows whose contents changed since the last
// TakeDirtyRows(), so the map's collision shapes and drawing can be rebuilt row by row. Only real
// changes are journalled: setting a cell to the tile it already holds, or clearing an empty
// cell, touches nothing.
//
// A layer is the z = 0 plane of the grid: cells with another z are always empty.
//
// Its version is a stamp that changes with every real change of the cells and that no layer with
// other contents ever carries (a copy shares it with the original until either changes), so a
// reader may keep what it derived from the cells until the version moves.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <vector>

#include "engine/tiles/Cell.h"
#include "engine/tiles/TileSet.h"

namespace engine::tiles {

struct RowEntry {
  std::int32_t x = 0;
  TileId tile = 0;
  friend bool operator==(const RowEntry&, const RowEntry&) = default;
};

class TileLayer {
 public:
  TileLayer();
  TileLayer(const TileLayer&) = default;
  TileLayer& operator=(const TileLayer&) = default;
  // The layer moved from is left empty, under a version of its own.
  TileLayer(TileLayer&& other) noexcept;
  TileLayer& operator=(TileLayer&& other) noexcept;

  bool Has(const Cell& c) const { return Find(c) != nullptr; }
  std::optional<TileId> Get(const Cell& c) const;
  // Throws std::invalid_argument for a cell with z other than 0.
  void Set(const Cell& c, TileId tile);
  void Clear(const Cell& c);
  void ClearAll();

  std::size_t Count() const;
  bool Empty() const { return rows_.empty(); }
  // The smallest box holding every used cell (z from 0, depth 1); all zero when the layer is empty.
  // It shrinks again when the outermost cells are cleared.
  CellBox CellBounds() const;

  // The rows (y) changed since the last call, ascending; the journal starts afresh.
  std::vector<std::int32_t> TakeDirtyRows();
  bool HasDirtyRows() const { return !dirty_.empty(); }

  std::uint64_t Version() const { return version_; }

  // The used cells of row y, by ascending x; empty for an unused row. Valid until the next change.
  std::span<const RowEntry> Row(std::int32_t y) const;
  // The y of every row holding at least one cell, ascending.
  std::vector<std::int32_t> RowIndices() const;

  // Calls fn(Cell, TileId) for every used cell, row by row from the bottom, each row by x.
  // The layer must not be changed from inside fn.
  template <class F>
  void ForEachCell(F&& fn) const {
    for (const auto& [y, row] : rows_) {
      for (const RowEntry& e : row) fn(Cell{e.x, y, 0}, e.tile);
    }
  }
  // The same for the used cells inside the box only (for drawing what the view shows).
  template <class F>
  void ForEachCellIn(const CellBox& box, F&& fn) const {
    if (box.Empty() || box.origin.z > 0 || box.End().z <= 0) return;
    const Cell end = box.End();
    for (auto it = rows_.lower_bound(box.origin.y); it != rows_.end() && it->first < end.y; ++it) {
      const std::vector<RowEntry>& row = it->second;
      for (auto e = LowerBound(row, box.origin.x); e != row.end() && e->x < end.x; ++e) {
        fn(Cell{e->x, it->first, 0}, e->tile);
      }
    }
  }

  // Same cells holding the same tiles (the journals are not compared).
  friend bool operator==(const TileLayer& a, const TileLayer& b) { return a.rows_ == b.rows_; }

 private:
  using RowCells = std::vector<RowEntry>;
  static RowCells::const_iterator LowerBound(const RowCells& row, std::int32_t x);
  const RowEntry* Find(const Cell& c) const;
  void Changed(std::int32_t y);

  std::map<std::int32_t, RowCells> rows_;  // no empty rows are kept
  std::set<std::int32_t> dirty_;
  std::uint64_t version_;
};

}  // namespace engine::tiles
