#pragma once
// Every Box2D fixture of a world filed by the horizontal band of space its box starts in, for the
// short ray casts the game makes many times a frame (ground probes). Box2D's own tree answers them
// too, but its wide tile rows make it deep to walk: a band holds the few fixtures near a probe.
//
// A fixture's box is Box2D's own (b2Fixture::GetAABB): it always holds the shape where it stands,
// as Box2D updates it whenever a body moves. The world tells the bands when that may have
// happened (Moved, Stepped) and they file the boxes again lazily, before the next query.
//
// The answer of a query is the same set of fixtures whatever the order they were filed in; the
// callers pick among them by collider id, never by order.
#include <box2d/box2d.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine::physics {

class FixtureBands {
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

  // Visits every fixture filed (for checks).
  template <class Visit>
  void ForEach(Visit&& visit) const {
    for (const Entry& e : entries_)
      if (e.fixture) visit(e.fixture);
  }

  // Calls visit(fixture) for every fixture whose box overlaps `box` (and possibly a few more, or
  // the same one twice: visitors test the shape themselves).
  template <class Visit>
  void ForEachNear(const b2AABB& box, Visit&& visit) {
    Refresh();
    auto test = [&](std::uint32_t e) {
      b2Fixture* f = entries_[e].fixture;
      if (b2TestOverlap(f->GetAABB(0), box)) visit(f);
    };
    for (std::uint32_t e : tall_) test(e);
    const int first = BandOf(box.lowerBound.y) - kReach, last = BandOf(box.upperBound.y);
    for (int b = std::max(first, base_); b <= last && b - base_ < static_cast<int>(bands_.size());
         ++b)
      for (std::uint32_t e : bands_[static_cast<size_t>(b - base_)]) test(e);
  }

 private:
  // Band height in Box2D units (two cells); a box taller than kReach bands goes to tall_.
  static constexpr float kBand = 1.6f;
  static constexpr int kReach = 2;
  static constexpr int kTall = INT32_MIN;

  struct Entry {
    b2Fixture* fixture = nullptr;
    int band = kTall;        // where it is filed
    std::uint32_t slot = 0;  // its place in that list
    bool moving = false;     // on a body that is not static
  };

  // floor(y / kBand), kept far beyond any level (and a NaN low) so that it stays an int. Filing
  // and queries only need it never to decrease as y grows.
  static int BandOf(float y) {
    float b = y * (1.0f / kBand);
    if (!(b >= -1e7f)) b = -1e7f;
    if (!(b <= 1e7f)) b = 1e7f;
    const int i = static_cast<int>(b);
    return i - (b < static_cast<float>(i) ? 1 : 0);
  }
  std::vector<std::uint32_t>& ListOf(int band);
  void File(std::uint32_t e);
  void Unfile(std::uint32_t e);
  void Refresh();

  std::vector<Entry> entries_;
  std::vector<std::uint32_t> freeEntries_;
  std::unordered_map<const b2Fixture*, std::uint32_t> entryOf_;
  std::vector<std::vector<std::uint32_t>> bands_;  // bands_[i] is band base_ + i
  int base_ = 0;
  std::vector<std::uint32_t> tall_;
  std::vector<std::uint32_t> moving_;  // entries on moving bodies, refiled after each step
  std::vector<b2Body*> moved_;         // bodies placed since the last refresh
  bool stepped_ = false;
  bool refileAll_ = false;  // more bodies were placed than there are fixtures
};

}  // namespace engine::physics
