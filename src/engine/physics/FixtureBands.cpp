/*
 * Keeps each fixture in one list, picked by the height of its box's lower edge, with the entry and
 * the list knowing each other's place. Add and Remove change the lists at once, while Moved and
 * Stepped only leave notes that Refresh turns into refiling. An entry's number stays fixed while
 * its fixture is filed and may be reused after removal.
 */
#include "engine/physics/FixtureBands.h"

#include <algorithm>

namespace engine::physics {

std::vector<std::uint32_t>& FixtureBands::ListOf(int band) {
  if (band == kTall) return tall_;
  if (bands_.empty()) base_ = band;
  // Bands keep their numbers when lists are inserted in front: with base_ 3, asking for band 1
  // adds two lists, and band 3 moves from bands_[0] to bands_[2].
  if (band < base_) {
    bands_.insert(bands_.begin(), static_cast<size_t>(base_ - band), {});
    base_ = band;
  }
  if (band - base_ >= static_cast<int>(bands_.size()))
    bands_.resize(static_cast<size_t>(band - base_ + 1));
  return bands_[static_cast<size_t>(band - base_)];
}

void FixtureBands::File(std::uint32_t e) {
  Entry& entry = entries_[e];
  const b2AABB& box = entry.fixture->GetAABB(0);
  const int low = BandOf(box.lowerBound.y), high = BandOf(box.upperBound.y);
  // A query starts kReach bands below its box. A box from band 4 to 6 is still found from band 6,
  // but one reaching band 7 would be missed by a query starting at 7 - 2 = 5, so it goes to tall_.
  const int band = high - low > kReach ? kTall : low;
  if (band == entry.band && entry.slot != UINT32_MAX) return;
  if (entry.slot != UINT32_MAX) Unfile(e);
  std::vector<std::uint32_t>& list = ListOf(band);
  entry.band = band;
  entry.slot = static_cast<std::uint32_t>(list.size());
  list.push_back(e);
}

void FixtureBands::Unfile(std::uint32_t e) {
  Entry& entry = entries_[e];
  std::vector<std::uint32_t>& list = ListOf(entry.band);
  const std::uint32_t last = list.back();
  // The last entry fills the gap and learns its new slot. This also holds when e is itself the
  // last one.
  list[entry.slot] = last;
  entries_[last].slot = entry.slot;
  list.pop_back();
  entry.slot = UINT32_MAX;
}

void FixtureBands::Add(b2Fixture* fixture) {
  std::uint32_t e;
  if (!freeEntries_.empty()) {
    e = freeEntries_.back();
    freeEntries_.pop_back();
  } else {
    e = static_cast<std::uint32_t>(entries_.size());
    entries_.emplace_back();
  }
  Entry& entry = entries_[e];
  entry.fixture = fixture;
  // Slot 0 is a real place in a list, so a new entry needs UINT32_MAX for File to see it as
  // unfiled.
  entry.slot = UINT32_MAX;
  entry.moving = fixture->GetBody()->GetType() != b2_staticBody;
  entryOf_[fixture] = e;
  if (entry.moving) moving_.push_back(e);
  File(e);
}

void FixtureBands::Remove(b2Fixture* fixture) {
  auto it = entryOf_.find(fixture);
  if (it == entryOf_.end()) return;
  const std::uint32_t e = it->second;
  entryOf_.erase(it);
  Unfile(e);
  if (entries_[e].moving) std::erase(moving_, e);
  entries_[e] = Entry{};
  freeEntries_.push_back(e);
}

void FixtureBands::RemoveBody(b2Body* body) {
  for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) Remove(f);
  std::erase(moved_, body);
}

void FixtureBands::Moved(b2Body* body) {
  if (refileAll_) return;
  // A world placed over and over with no query between: filing everything once is cheaper.
  if (moved_.size() > entries_.size()) {
    moved_.clear();
    refileAll_ = true;
    return;
  }
  moved_.push_back(body);
}

void FixtureBands::Refresh() {
  if (refileAll_) {
    for (std::uint32_t e = 0; e < entries_.size(); ++e)
      if (entries_[e].fixture) File(e);
    refileAll_ = stepped_ = false;
  }
  if (stepped_) {
    for (std::uint32_t e : moving_) File(e);
    stepped_ = false;
  }
  for (b2Body* body : moved_)
    for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext())
      if (auto it = entryOf_.find(f); it != entryOf_.end()) File(it->second);
  moved_.clear();
}

}  // namespace engine::physics
