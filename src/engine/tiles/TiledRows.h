#pragma once
// How rows of the map editor's files meet the grid's rows. The editor counts rows downward from
// its origin, the grid counts them upward, and both use the same origin corner: editor row 0 is
// the row just below the grid's origin, grid row -1. Columns are the same on both sides.
// The mapping is its own inverse and never overflows.
#include <cstdint>

namespace engine::tiles {

constexpr std::int32_t TiledRowOfCellRow(std::int32_t y) {
  return -1 - y;
}
constexpr std::int32_t CellRowOfTiledRow(std::int32_t row) {
  return -1 - row;
}

}  // namespace engine::tiles
