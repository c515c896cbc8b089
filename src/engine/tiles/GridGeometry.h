#pragma once
// Where the grid's cells lie in the world: square cells of `cellSize` world units with cell (0, 0)
// starting at `origin`, x to the right and y up.
//
// A point belongs to the cell whose lower-left corner is the greatest grid corner at or below and
// left of it (floor division), so a point exactly on a border belongs to the cell above it (or to
// its right). Float positions rarely land exactly on a border: a point within kBorderTolerance of a
// cell (about 8e-6 world units with 0.08 cells) of a border counts as on it. Without that, a
// border point computed two ways (0.24f, or 3 * 0.08f) could fall on either side of it.
#include "engine/core/Math.h"
#include "engine/tiles/Cell.h"

namespace engine::tiles {

struct GridGeometry {
  // Fraction of a cell within which a point counts as lying on a border.
  static constexpr double kBorderTolerance = 1e-4;

  float cellSize = 0.08f;
  Vec2 origin{0, 0};

  // The cell (z = 0) that holds the world point.
  Cell WorldToCell(Vec2 p) const;
  // The lower-left corner of the cell, in world units.
  Vec2 CellToWorld(const Cell& c) const;
  // The middle of the cell, in world units.
  Vec2 CellCenter(const Cell& c) const;
  // Every cell that the closed rectangle touches, including cells that only share its far border
  // (a conservative box for drawing what a view shows).
  CellBox CellsTouching(const Rect& r) const;
};

}  // namespace engine::tiles
