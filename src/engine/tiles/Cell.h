#pragma once
// Integer cell coordinates on the level's grid, and boxes of cells. Every tile map of a level lies
// on one grid, so a cell names the same square on each map; the game only ever uses z = 0.
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace engine::tiles {

struct Cell {
  std::int32_t x = 0, y = 0, z = 0;

  friend bool operator==(const Cell&, const Cell&) = default;
  // Row-major: by z, then y (row), then x, so sorted cells come out row by row like a layer's.
  friend std::strong_ordering operator<=>(const Cell& a, const Cell& b) {
    if (auto c = a.z <=> b.z; c != 0) return c;
    if (auto c = a.y <=> b.y; c != 0) return c;
    return a.x <=> b.x;
  }
};

// A box of cells: `origin` is its lowest corner and `size` its extent on each axis, so it covers
// origin.x <= x < origin.x + size.x (likewise y and z). An empty box has a zero size.
struct CellBox {
  Cell origin;
  Cell size;

  friend bool operator==(const CellBox&, const CellBox&) = default;
  bool Empty() const { return size.x <= 0 || size.y <= 0 || size.z <= 0; }
  // One past the last cell on each axis.
  Cell End() const { return {origin.x + size.x, origin.y + size.y, origin.z + size.z}; }
  bool Contains(const Cell& c) const {
    const Cell end = End();
    return c.x >= origin.x && c.x < end.x && c.y >= origin.y && c.y < end.y && c.z >= origin.z &&
           c.z < end.z;
  }
};

}  // namespace engine::tiles

template <>
struct std::hash<engine::tiles::Cell> {
  std::size_t operator()(const engine::tiles::Cell& c) const noexcept {
    // Pack the three coordinates and stir them so neighbouring cells spread over the buckets.
    std::uint64_t h = static_cast<std::uint32_t>(c.x);
    h = h * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint32_t>(c.y);
    h = h * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint32_t>(c.z);
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 29;
    return static_cast<std::size_t>(h);
  }
};
