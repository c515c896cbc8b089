/*
 * Files each fixture under cells, whole rows or one tall list, depending on the size of its box,
 * and keeps a copy of that box to tell cheaply whether it has changed. Rows and columns are
 * created when first needed, in either direction, and are addressed through a base index. Add and
 * Remove take effect at once, while Moved and Stepped leave notes that Refresh works off.
 */
#include "engine/physics/FixtureGrid.h"

#include <algorithm>

namespace engine::physics {

namespace {

// With base 5 and size 3, index 3 inserts two elements in front and index 9 resizes to five. After
// a front insertion the old size still serves the last test, because index - base is then 0.
void Grow(int index, int& base, size_t size, auto&& insertFront, auto&& resize) {
  if (size == 0) base = index;
  if (index < base) {
    insertFront(static_cast<size_t>(base - index));
    base = index;
  }
  if (index - base >= static_cast<int>(size)) resize(static_cast<size_t>(index - base + 1));
}

// Order is not kept: the last element takes the place of the one dropped.
void Drop(std::vector<std::uint32_t>& list, std::uint32_t e) {
  auto it = std::find(list.begin(), list.end(), e);
  if (it == list.end()) return;
  *it = list.back();
  list.pop_back();
}

}  // namespace

FixtureGrid::Row& FixtureGrid::RowAt(int y) {
  Grow(
      y, rowBase_, rows_.size(), [&](size_t n) { rows_.insert(rows_.begin(), n, Row{}); },
      [&](size_t n) { rows_.resize(n); });
  return rows_[static_cast<size_t>(y - rowBase_)];
}

// The returned reference lasts only until a later call makes the rows or cells grow.
std::vector<std::uint32_t>& FixtureGrid::CellAt(int x, int y) {
  Row& row = RowAt(y);
  Grow(
      x, row.base, row.cells.size(), [&](size_t n) { row.cells.insert(row.cells.begin(), n, {}); },
      [&](size_t n) { row.cells.resize(n); });
  return row.cells[static_cast<size_t>(x - row.base)];
}

void FixtureGrid::File(std::uint32_t e) {
  Entry& entry = entries_.At(e);
  const b2AABB& box = entry.fixture->GetAABB(0);
  // Most bodies that may have moved stand where they stood.
  if (entry.filed != Filed::No && box.lowerBound == entry.box.lowerBound &&
      box.upperBound == entry.box.upperBound)
    return;
  // Queries test against this copy, so it is renewed even when the box stays within the same cells
  // and no list changes.
  entry.box = box;
  const Cells cells = CellsOf(box);
  if (entry.filed != Filed::No && cells == entry.cells) return;
  // Unfile finds the lists through the old cells, so it has to run before they are replaced.
  Unfile(e);
  entry.cells = cells;
  // The difference is one less than the rows covered: y 0 to 7 is eight rows and passes on, y 0 to
  // 8 is nine and goes to tall_. Height is tested first, so a box both tall and wide is not spread
  // over its rows.
  if (cells.y1 - cells.y0 >= kMaxRows) {
    entry.filed = Filed::Tall;
    tall_.push_back(e);
  } else if (cells.x1 - cells.x0 >= kMaxColumns) {
    entry.filed = Filed::Rows;
    for (int y = cells.y0; y <= cells.y1; ++y) RowAt(y).wide.push_back(e);
  } else {
    entry.filed = Filed::Cells;
    for (int y = cells.y0; y <= cells.y1; ++y)
      for (int x = cells.x0; x <= cells.x1; ++x) CellAt(x, y).push_back(e);
  }
}

void FixtureGrid::Unfile(std::uint32_t e) {
  Entry& entry = entries_.At(e);
  const Cells& cells = entry.cells;
  switch (entry.filed) {
    case Filed::No:
      return;
    case Filed::Tall:
      Drop(tall_, e);
      break;
    case Filed::Rows:
      for (int y = cells.y0; y <= cells.y1; ++y) Drop(RowAt(y).wide, e);
      break;
    case Filed::Cells:
      for (int y = cells.y0; y <= cells.y1; ++y)
        for (int x = cells.x0; x <= cells.x1; ++x) Drop(CellAt(x, y), e);
      break;
  }
  entry.filed = Filed::No;
}

void FixtureGrid::Add(b2Fixture* fixture) {
  const std::uint32_t e = entries_.Insert(Entry{});
  Entry& entry = entries_.At(e);
  entry.fixture = fixture;
  entry.moving = fixture->GetBody()->GetType() != b2_staticBody;
  entry.sensor = fixture->IsSensor();
  entry.category = fixture->GetFilterData().categoryBits;
  entryOf_[fixture] = e;
  if (entry.moving) {
    entry.movingSlot = static_cast<std::uint32_t>(moving_.size());
    moving_.push_back(e);
  }
  File(e);
}

void FixtureGrid::Remove(b2Fixture* fixture) {
  auto it = entryOf_.find(fixture);
  if (it == entryOf_.end()) return;
  const std::uint32_t e = it->second;
  entryOf_.erase(it);
  Unfile(e);
  if (entries_.At(e).moving) {
    // The last moving entry takes over the freed slot, which spares a search of moving_. If e is
    // the last one, the writes change nothing and the pop removes it.
    const std::uint32_t slot = entries_.At(e).movingSlot, last = moving_.back();
    moving_[slot] = last;
    entries_.At(last).movingSlot = slot;
    moving_.pop_back();
  }
  entries_.Erase(e);
}

void FixtureGrid::RemoveBody(b2Body* body) {
  for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) Remove(f);
  std::erase(moved_, body);
}

void FixtureGrid::Moved(b2Body* body) {
  if (refileAll_) return;
  // A world placed over and over with no query between: filing everything once is cheaper.
  if (moved_.size() > entryOf_.size()) {
    // Repeated placements of one body count each time. With three fixtures, four calls are noted
    // and the fifth drops the notes for a full refile.
    moved_.clear();
    refileAll_ = true;
    return;
  }
  moved_.push_back(body);
}

void FixtureGrid::Refresh() {
  if (refileAll_) {
    entries_.ForEach([this](std::uint32_t e, Entry&) { File(e); });
    refileAll_ = stepped_ = false;
  }
  if (stepped_) {
    // Fixtures whose box did not change leave File at its first comparison, so bodies at rest cost
    // little here.
    for (std::uint32_t e : moving_) File(e);
    stepped_ = false;
  }
  // Fixtures are looked up now, not when the body was placed, and those without an entry are
  // passed over.
  for (b2Body* body : moved_)
    for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext())
      if (auto it = entryOf_.find(f); it != entryOf_.end()) File(it->second);
  moved_.clear();
}

}  // namespace engine::physics
