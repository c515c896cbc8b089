/*
 * Checks a sparse layer of tiles through its public calls: setting and clearing cells, the bounds,
 * the journal of changed rows, the version and the order of visits. Cells may lie at negative
 * places, and only depth 0 holds tiles. The journal and the version both move with real changes
 * only, but the journal is emptied by the reader that takes it, while the version stays with the
 * content and is shared by copies.
 */
#include "engine/tiles/TileLayer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

namespace engine::tiles {
namespace {

using Cells = std::vector<std::pair<Cell, TileId>>;

// Keeps the order in which the layer visits its cells, so tests can check that order as well as
// the content.
Cells AllCells(const TileLayer& layer) {
  Cells out;
  layer.ForEachCell([&](const Cell& c, TileId t) { out.emplace_back(c, t); });
  return out;
}

TEST(TileLayerTest, SetGetAndClearAtNegativeCells) {
  TileLayer layer;
  EXPECT_FALSE(layer.Has({-12, -9, 0}));
  EXPECT_EQ(layer.Get({-12, -9, 0}), std::nullopt);

  layer.Set({-12, -9, 0}, 4);
  layer.Set({-29, -9, 0}, 0);  // tile id 0 is a tile like any other
  layer.Set({-12, -9, 0}, 7);  // replaces
  EXPECT_TRUE(layer.Has({-29, -9, 0}));
  EXPECT_EQ(layer.Get({-29, -9, 0}), TileId{0});
  EXPECT_EQ(layer.Get({-12, -9, 0}), TileId{7});
  EXPECT_FALSE(layer.Has({-12, -9, 1}));  // other depths are always empty
  // Three calls of Set but two used cells, since the second tile at (-12, -9) took the place of
  // the first.
  EXPECT_EQ(layer.Count(), 2u);

  layer.Clear({-12, -9, 0});
  layer.Clear({5, 5, 0});  // clearing an empty cell is harmless
  EXPECT_FALSE(layer.Has({-12, -9, 0}));
  EXPECT_EQ(layer.Count(), 1u);
  // Has and Clear accept another depth quietly; Set throws, as the tile would otherwise be lost
  // without a word.
  EXPECT_THROW(layer.Set({0, 0, 1}, 1), std::invalid_argument);
}

TEST(TileLayerTest, BoundsEncloseUsedCellsAndShrinkAfterClears) {
  TileLayer layer;
  EXPECT_EQ(layer.CellBounds(), CellBox{});
  EXPECT_TRUE(layer.CellBounds().Empty());

  layer.Set({-29, -9, 0}, 1);
  layer.Set({29, -9, 0}, 1);
  layer.Set({0, 21, 0}, 2);
  layer.Set({3, 3, 0}, 2);
  // The box is an origin and a size: columns -29 to 29 make 59, rows -9 to 21 make 31, and the
  // depth is one.
  EXPECT_EQ(layer.CellBounds(), (CellBox{{-29, -9, 0}, {59, 31, 1}}));

  layer.Clear({29, -9, 0});
  layer.Clear({0, 21, 0});
  // Left are (-29, -9) and (3, 3): 3 + 29 + 1 = 33 columns and 3 + 9 + 1 = 13 rows.
  EXPECT_EQ(layer.CellBounds(), (CellBox{{-29, -9, 0}, {33, 13, 1}}));

  // Clearing every cell of the box, as the level builder's removal does, empties the layer.
  const CellBox box = layer.CellBounds();
  // The loop runs over a copy of the box, because the layer's own bounds shrink while its cells
  // are cleared. End() lies one past the last cell.
  for (std::int32_t y = box.origin.y; y < box.End().y; ++y) {
    for (std::int32_t x = box.origin.x; x < box.End().x; ++x) layer.Clear({x, y, 0});
  }
  EXPECT_TRUE(layer.Empty());
  EXPECT_EQ(layer.CellBounds(), CellBox{});
}

TEST(TileLayerTest, DirtyRowsJournalOnlyRealChanges) {
  TileLayer layer;
  layer.Set({1, 3, 0}, 1);
  layer.Set({-12, -9, 0}, 1);
  layer.Set({11, -9, 0}, 1);
  // Row -9 changed twice but is listed once, and the rows come in ascending order. Taking them
  // empties the journal.
  EXPECT_EQ(layer.TakeDirtyRows(), (std::vector<std::int32_t>{-9, 3}));
  EXPECT_EQ(layer.TakeDirtyRows(), std::vector<std::int32_t>{});

  layer.Set({1, 3, 0}, 1);  // same tile again
  layer.Clear({0, 15, 0});  // nothing there
  layer.Clear({0, 0, 2});   // another depth
  EXPECT_FALSE(layer.HasDirtyRows());

  layer.Set({1, 3, 0}, 2);  // another tile in a used cell
  layer.Clear({11, -9, 0});
  EXPECT_EQ(layer.TakeDirtyRows(), (std::vector<std::int32_t>{-9, 3}));

  layer.Set({0, 21, 0}, 5);
  // Drops the rows noted so far, so that what is taken next comes from ClearAll alone: each row
  // that still held a cell.
  layer.TakeDirtyRows();
  layer.ClearAll();
  EXPECT_EQ(layer.TakeDirtyRows(), (std::vector<std::int32_t>{-9, 3, 21}));
  EXPECT_TRUE(layer.Empty());
}

TEST(TileLayerTest, VersionMovesWithRealChangesAndNamesOneContent) {
  TileLayer a;
  a.Set({1, 2, 0}, 5);
  const std::uint64_t v = a.Version();
  a.Set({1, 2, 0}, 5);  // the tile it holds
  a.Clear({4, 4, 0});   // an empty cell
  EXPECT_EQ(a.Version(), v);

  TileLayer copy = a;
  EXPECT_EQ(copy.Version(), v);
  copy.Set({2, 2, 0}, 5);
  EXPECT_NE(copy.Version(), v);
  EXPECT_EQ(a.Version(), v);
  // Another layer changed the same way is another content as far as any reader knows.
  TileLayer b = a;
  // Now b and copy hold the same cells under different versions. Equal versions mean equal
  // content, but different versions do not prove a difference.
  b.Set({2, 2, 0}, 5);
  EXPECT_NE(b.Version(), copy.Version());

  TileLayer moved = std::move(a);
  EXPECT_EQ(moved.Version(), v);
  EXPECT_NE(a.Version(), v);  // left empty, under a version of its own
  EXPECT_TRUE(a.Empty());

  // The plus turns each lambda into a plain function pointer; the list needs one type for all
  // three.
  for (auto change : {+[](TileLayer& l) {
                        l.Set({1, 2, 0}, 6);
                      },
                      +[](TileLayer& l) {
                        l.Clear({1, 2, 0});
                      },
                      +[](TileLayer& l) { l.ClearAll(); }}) {
    TileLayer c = moved;
    change(c);
    EXPECT_NE(c.Version(), v);
  }
}

TEST(TileLayerTest, RowsListCellsByAscendingX) {
  TileLayer layer;
  // Set out of order on purpose. The id x + 20 stays positive (-12 gives 8) and lets the loop
  // below see that each tile stayed with its column.
  for (std::int32_t x : {5, -12, 11, 0, -1}) layer.Set({x, -9, 0}, static_cast<TileId>(x + 20));
  layer.Set({0, -3, 0}, 1);

  std::vector<std::int32_t> xs;
  for (const RowEntry& e : layer.Row(-9)) {
    xs.push_back(e.x);
    EXPECT_EQ(e.tile, static_cast<TileId>(e.x + 20));
  }
  EXPECT_EQ(xs, (std::vector<std::int32_t>{-12, -1, 0, 5, 11}));
  EXPECT_TRUE(layer.Row(-8).empty());
  EXPECT_EQ(layer.RowIndices(), (std::vector<std::int32_t>{-9, -3}));
  EXPECT_EQ(AllCells(layer).front().first, (Cell{-12, -9, 0}));
  EXPECT_EQ(AllCells(layer).back().first, (Cell{0, -3, 0}));
}

TEST(TileLayerTest, CellsInABoxComeRowByRowAndStopAtItsEdges) {
  TileLayer layer;
  for (std::int32_t y = -3; y <= 3; ++y) {
    for (std::int32_t x = -3; x <= 3; ++x) layer.Set({x, y, 0}, 1);
  }
  Cells seen;
  // Origin (-2, -1) with size 2 by 2 covers columns -2 and -1 and rows -1 and 0; the far edges at
  // 0 and 1 are left out.
  layer.ForEachCellIn({{-2, -1, 0}, {2, 2, 1}},
                      [&](const Cell& c, TileId t) { seen.emplace_back(c, t); });
  const Cells expected{{{-2, -1, 0}, 1}, {{-1, -1, 0}, 1}, {{-2, 0, 0}, 1}, {{-1, 0, 0}, 1}};
  EXPECT_EQ(seen, expected);

  int count = 0;
  const auto countCells = [&](const Cell&, TileId) { ++count; };
  layer.ForEachCellIn({{-100, -100, 0}, {200, 200, 1}}, countCells);
  EXPECT_EQ(count, 49);
  layer.ForEachCellIn({{-2, -1, 1}, {2, 2, 1}}, countCells);  // another depth
  layer.ForEachCellIn({{4, -3, 0}, {5, 5, 1}}, countCells);   // beside the cells
  // The count is not reset between these calls, so it stays at 7 * 7 = 49 only if none of the last
  // three boxes visits a cell.
  layer.ForEachCellIn({{0, 0, 0}, {0, 5, 1}}, countCells);    // no width
  EXPECT_EQ(count, 49);
}

TEST(TileLayerTest, EqualityComparesCellsNotTheJournal) {
  TileLayer a, b;
  a.Set({-1, -1, 0}, 3);
  b.Set({-1, -1, 0}, 3);
  // Only b's journal is emptied; a still has row -1 in its own, and the two must compare equal all
  // the same.
  b.TakeDirtyRows();
  EXPECT_EQ(a, b);
  b.Set({-1, -1, 0}, 4);
  EXPECT_NE(a, b);
}

}  // namespace
}  // namespace engine::tiles
