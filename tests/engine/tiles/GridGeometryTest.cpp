#include "engine/tiles/GridGeometry.h"

#include <gtest/gtest.h>

#include <set>
#include <unordered_set>

namespace engine::tiles {
namespace {

struct PointCase {
  Vec2 point;
  Cell cell;
};

TEST(GridGeometryTest, WorldPointsFallIntoFlooredCells) {
  const GridGeometry grid;  // 0.08 cells from the origin
  const PointCase cases[] = {
      {{0, 0}, {0, 0, 0}},
      {{0.0001f, 0.0799f}, {0, 0, 0}},
      {{-0.0001f, -0.0001f}, {-1, -1, 0}},
      {{-0.04f, -0.68f}, {-1, -9, 0}},  // middle of the lowest floor row
      {{0.08f, 0.08f}, {1, 1, 0}},      // a border belongs to the cell above / to the right
      {{-0.08f, -0.08f}, {-1, -1, 0}},
      {{-0.96f, 0.96f}, {-12, 12, 0}},  // left end of the brick band
      {{0.9599f, -0.7201f}, {11, -10, 0}},
      // Borders reached by float arithmetic land on the same side as the exact value.
      {{0.24f, 3 * 0.08f}, {3, 3, 0}},
      {{-0.72f, -9 * 0.08f}, {-9, -9, 0}},
      {{0.48f * 5 - 0.44f + 0.04f, 0.1f + 0.2f - 0.06f}, {25, 3, 0}},
      {{0.16f - 1e-6f, -0.16f + 1e-6f}, {2, -2, 0}},  // within the border tolerance
      {{0.16f - 1e-4f, -0.16f + 1e-4f}, {1, -2, 0}},  // clearly inside the lower cell
      {{-2.32f, 1.68f}, {-29, 21, 0}},                // outer steel column, top row of 5 floors
  };
  for (const PointCase& c : cases) {
    EXPECT_EQ(grid.WorldToCell(c.point), c.cell)
        << "point (" << c.point.x << ", " << c.point.y << ")";
  }
}

TEST(GridGeometryTest, OriginAndCellSizeShiftTheCells) {
  const GridGeometry grid{0.5f, {0.25f, -1.0f}};
  EXPECT_EQ(grid.WorldToCell({0.25f, -1.0f}), (Cell{0, 0, 0}));
  EXPECT_EQ(grid.WorldToCell({0.2499f, -1.0001f}), (Cell{-1, -1, 0}));
  EXPECT_EQ(grid.WorldToCell({-0.75f, 0.5f}), (Cell{-2, 3, 0}));
  const Vec2 centre = grid.CellCenter({-2, 3, 0});
  EXPECT_FLOAT_EQ(centre.x, -0.5f);
  EXPECT_FLOAT_EQ(centre.y, 0.75f);
}

// Over the whole play field, a cell's centre and its own lower-left corner lie in it, and a
// point a hair below and left of the corner lies in the diagonal neighbour.
TEST(GridGeometryTest, CornersAndCentresRoundTripAcrossThePlayField) {
  const GridGeometry grid;
  for (std::int32_t y = -40; y <= 160; ++y) {
    for (std::int32_t x = -40; x <= 40; ++x) {
      const Cell c{x, y, 0};
      ASSERT_EQ(grid.WorldToCell(grid.CellCenter(c)), c);
      const Vec2 corner = grid.CellToWorld(c);
      ASSERT_EQ(grid.WorldToCell(corner), c) << x << ", " << y;
      ASSERT_EQ(grid.WorldToCell({corner.x - 0.001f, corner.y - 0.001f}), (Cell{x - 1, y - 1, 0}));
    }
  }
}

TEST(GridGeometryTest, CellCentresAtNegativeCells) {
  const GridGeometry grid;
  const Vec2 a = grid.CellCenter({-1, -9, 0});
  EXPECT_FLOAT_EQ(a.x, -0.04f);
  EXPECT_FLOAT_EQ(a.y, -0.68f);
  const Vec2 b = grid.CellCenter({-29, 21, 0});
  EXPECT_FLOAT_EQ(b.x, -2.28f);
  EXPECT_FLOAT_EQ(b.y, 1.72f);
}

TEST(GridGeometryTest, CellsTouchingARectangle) {
  const GridGeometry grid;
  EXPECT_EQ(grid.CellsTouching({-0.1f, -0.1f, 0.2f, 0.2f}), (CellBox{{-2, -2, 0}, {4, 4, 1}}));
  // A rectangle ending on a border also takes the row and column beyond it.
  EXPECT_EQ(grid.CellsTouching({0, 0, 0.16f, 0.08f}), (CellBox{{0, 0, 0}, {3, 2, 1}}));
  // The view of the camera at rest: 16:9, two units high.
  const CellBox view = grid.CellsTouching({-1.7778f, -1.0f, 3.5556f, 2.0f});
  EXPECT_EQ(view.origin, (Cell{-23, -13, 0}));
  EXPECT_EQ(view.End(), (Cell{23, 13, 1}));
}

TEST(CellTest, OrderIsRowMajorAndHashingWorks) {
  const std::set<Cell> sorted{{3, 1, 0}, {-5, 2, 0}, {-1, 1, 0}, {0, -9, 0}, {0, 0, 1}};
  const std::vector<Cell> expected{{0, -9, 0}, {-1, 1, 0}, {3, 1, 0}, {-5, 2, 0}, {0, 0, 1}};
  EXPECT_EQ(std::vector<Cell>(sorted.begin(), sorted.end()), expected);

  std::unordered_set<Cell> seen;
  for (std::int32_t y = -10; y < 10; ++y) {
    for (std::int32_t x = -10; x < 10; ++x) seen.insert({x, y, 0});
  }
  EXPECT_EQ(seen.size(), 400u);
  EXPECT_TRUE(seen.count({-10, 9, 0}));
  EXPECT_FALSE(seen.count({-10, 9, 1}));
}

}  // namespace
}  // namespace engine::tiles
