#pragma once
// Every Box2D fixture of a world filed in the square cells of space its box covers, for the short
// ray casts the game makes many times a frame (ground probes). Box2D's own tree answers them too,
// but its wide tile rows make it deep to walk; a cell holds the few fixtures near a probe, however
// many creatures crowd the floor elsewhere.
//
// A fixture's box is Box2D's own (b2Fixture::GetAABB): it always holds the shape where it stands,
// as Box2D updates it whenever a body moves. The world tells the grid when that may have happened
// (Moved, Stepped) and it files the boxes again lazily, before the next query.
//
// The answer of a query is the same set of fixtures whatever the order they were filed in; the
// callers pick among them by collider id, never by order.
#include <box2d/box2d.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/physics/SlotMap.h"

namespace engine::physics {

class FixtureGrid {
 public:
  // After Box2D made the fixture.
  void Add(b2Fixture* fixture);
  // Before Box2D destroys the fixture (alone, or with its body).
  void Remove(b2Fixture* fixture);
  void RemoveBody(b2Body* body);
  // After the body was placed (SetTransform) or reshaped.
  void Moved(b2Body* body);
  // After a step: every body that is not static may have moved.
  void Stepped() { stepped_ = true; }

  // Calls visit(fixture) once for every fixture of a layer in `layerMask` (sensors only with
  // `sensors`) whose box overlaps `box` (and possibly a few more: visitors test the shape
  // themselves). The layer and the box are the grid's own copies, so that a crowd of fixtures
  // of other layers in the cells costs no visit to Box2D's records.
  template <class Visit>
  void ForEachNear(const b2AABB& box, std::uint32_t layerMask, bool sensors, Visit&& visit) {
    Refresh();
    if (++stamp_ ==
        0) {  // after four billion queries: no entry may keep a stamp taken for this one
      entries_.ForEach([](std::uint32_t, Entry& entry) { entry.stamp = 0; });
      stamp_ = 1;
    }
    auto test = [&](std::uint32_t e) {
      Entry& entry = entries_.At(e);
      if (entry.stamp == stamp_) return;
      entry.stamp = stamp_;
      if ((entry.category & layerMask) == 0 || (entry.sensor && !sensors)) return;
      // Refresh filed every box that may have changed, so the one it was filed by is Box2D's.
      if (b2TestOverlap(entry.box, box)) visit(entry.fixture);
    };
    for (std::uint32_t e : tall_) test(e);
    const Cells cells = CellsOf(box);
    if (cells.Count() > kLongQuery) {
      // A long ray: every fixture is as quick to look at as the cells.
      entries_.ForEach([&test](std::uint32_t e, Entry&) { test(e); });
      return;
    }
    for (int y = cells.y0; y <= cells.y1; ++y) {
      if (y < rowBase_ || y - rowBase_ >= static_cast<int>(rows_.size())) continue;
      const Row& row = rows_[static_cast<size_t>(y - rowBase_)];
      for (std::uint32_t e : row.wide) test(e);
      for (int x = cells.x0; x <= cells.x1; ++x) {
        if (x < row.base || x - row.base >= static_cast<int>(row.cells.size())) continue;
        for (std::uint32_t e : row.cells[static_cast<size_t>(x - row.base)]) test(e);
      }
    }
  }

 private:
  // Cell side in Box2D units (two of the game's cells). A box wider than kMaxColumns cells (a
  // row of tiles) is filed in its rows, a box taller than kMaxRows cells in tall_, looked at by
  // every query; a query over more than kLongQuery cells looks at everything.
  static constexpr float kCell = 1.6f;
  static constexpr int kMaxColumns = 4, kMaxRows = 8;
  static constexpr long kLongQuery = 64;
  enum class Filed : std::uint8_t { No, Cells, Rows, Tall };

  struct Cells {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    long Count() const { return static_cast<long>(x1 - x0 + 1) * static_cast<long>(y1 - y0 + 1); }
    bool operator==(const Cells&) const = default;
  };
  struct Entry {
    b2Fixture* fixture = nullptr;
    Cells cells;  // the cells its box covered when filed
    Filed filed = Filed::No;
    bool moving = false;  // on a body that is not static
    // Its sensor flag and layer bit: they stay for the fixture's life.
    bool sensor = false;
    std::uint16_t category = 0;
    std::uint32_t stamp = 0;       // the last query that looked at it
    std::uint32_t movingSlot = 0;  // its place in moving_
    b2AABB box{};                  // the box it was filed by
  };
  struct Row {
    std::vector<std::uint32_t> wide;  // boxes across more than kMaxColumns cells of the row
    int base = 0;                     // cells[i] is column base + i
    std::vector<std::vector<std::uint32_t>> cells;
  };

  // floor(v / kCell), kept far beyond any level (and a NaN low) so that it stays an int. Filing
  // and queries only need it never to decrease as v grows.
  static int CellOf(float v) {
    float c = v * (1.0f / kCell);
    if (!(c >= -1e7f)) c = -1e7f;
    if (!(c <= 1e7f)) c = 1e7f;
    const int i = static_cast<int>(c);
    return i - (c < static_cast<float>(i) ? 1 : 0);
  }
  static Cells CellsOf(const b2AABB& box) {
    return {CellOf(box.lowerBound.x), CellOf(box.lowerBound.y), CellOf(box.upperBound.x),
            CellOf(box.upperBound.y)};
  }
  Row& RowAt(int y);
  std::vector<std::uint32_t>& CellAt(int x, int y);
  void File(std::uint32_t e);
  void Unfile(std::uint32_t e);
  void Refresh();

  SlotMap<Entry> entries_;
  std::unordered_map<const b2Fixture*, std::uint32_t> entryOf_;
  std::vector<Row> rows_;  // rows_[i] is row rowBase_ + i
  int rowBase_ = 0;
  std::vector<std::uint32_t> tall_;
  std::vector<std::uint32_t> moving_;  // entries on moving bodies, refiled after each step
  std::vector<b2Body*> moved_;         // bodies placed since the last refresh
  std::uint32_t stamp_ = 0;
  bool stepped_ = false;
  bool refileAll_ = false;  // more bodies were placed than there are fixtures
};

}  // namespace engine::physics
