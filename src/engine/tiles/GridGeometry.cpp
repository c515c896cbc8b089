#include "engine/tiles/GridGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace engine::tiles {
namespace {

// Which cell index holds a coordinate, in doubles so negative and large values divide exactly
// enough; values past the int32 range clamp to its ends.
std::int32_t CellIndex(float p, float origin, float size) {
  const double q =
      (static_cast<double>(p) - static_cast<double>(origin)) / static_cast<double>(size);
  const double nearest = std::round(q);
  const double index =
      std::abs(q - nearest) <= GridGeometry::kBorderTolerance ? nearest : std::floor(q);
  constexpr double kLow = std::numeric_limits<std::int32_t>::min();
  constexpr double kHigh = std::numeric_limits<std::int32_t>::max();
  if (!(index >= kLow)) return std::numeric_limits<std::int32_t>::min();  // also NaN
  if (index > kHigh) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(index);
}

float CellCoordinate(double index, float origin, float size) {
  return static_cast<float>(static_cast<double>(origin) + index * static_cast<double>(size));
}

}  // namespace

Cell GridGeometry::WorldToCell(Vec2 p) const {
  return {CellIndex(p.x, origin.x, cellSize), CellIndex(p.y, origin.y, cellSize), 0};
}

Vec2 GridGeometry::CellToWorld(const Cell& c) const {
  return {CellCoordinate(c.x, origin.x, cellSize), CellCoordinate(c.y, origin.y, cellSize)};
}

Vec2 GridGeometry::CellCenter(const Cell& c) const {
  return {CellCoordinate(c.x + 0.5, origin.x, cellSize),
          CellCoordinate(c.y + 0.5, origin.y, cellSize)};
}

CellBox GridGeometry::CellsTouching(const Rect& r) const {
  const Cell lo = WorldToCell({r.MinX(), r.MinY()});
  const Cell hi = WorldToCell({r.MaxX(), r.MaxY()});
  if (hi.x < lo.x || hi.y < lo.y) return {};
  // Widths computed wide: a rectangle spanning the whole clamped range would overflow int32.
  const auto extent = [](std::int32_t a, std::int32_t b) {
    const std::int64_t n = std::int64_t{b} - a + 1;
    return static_cast<std::int32_t>(
        std::min<std::int64_t>(n, std::numeric_limits<std::int32_t>::max()));
  };
  return {lo, {extent(lo.x, hi.x), extent(lo.y, hi.y), 1}};
}

}  // namespace engine::tiles
