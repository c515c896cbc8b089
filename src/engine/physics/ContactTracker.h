#pragma once
// Turns Box2D's contacts into the world's contact events.
//
// Box2D reports beginnings and ends through callbacks that also fire in the middle of our own
// calls (destroying a fixture ends its contacts at once) and it reuses contact objects, so the
// tracker does not follow them. After each step it collects the pairs of colliders that touch
// (any fixture of one touching any fixture of the other, so a body on a tile map keeps one pair
// while rows under it are rebuilt), compares them with the pairs of the step before and queues:
// TriggerEntered for new trigger pairs, TriggerStayed for every trigger pair, TriggerLeft for
// trigger pairs gone, SolidStayed for every solid pair (contacts that a one-way platform switched
// off do not count) and SolidEnded for solid pairs gone. A collider that is disabled, removed or
// destroyed ends its pairs at once through EndPairsOf.
//
// Take hands out the queue grouped by kind in that order; within a kind, pairs come in the order
// of their collider ids, each pair as two events (the lower id's side first).
#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <vector>

#include "engine/physics/ContactEvent.h"
#include "engine/physics/Records.h"

namespace engine::physics {

class ContactTracker {
 public:
  // Called right after b2World::Step, never from inside it.
  void AfterStep(b2World& world, const ColliderTable& colliders);
  // Queues the end of every pair that the collider is part of and forgets them.
  void EndPairsOf(ColliderId collider);
  // Every queued event, grouped by kind; the queue is emptied.
  std::vector<ContactEvent> Take();
  void Take(std::vector<ContactEvent>& out);
  // By owner, the kinds of event (bit 1 << ContactKind) that side is not told of: they are not
  // queued, and a solid pair neither of whose sides is told of its stays gets no points. The
  // list belongs to the caller, who keeps it true; none (the default) tells every side.
  void SetUntold(const std::vector<std::uint8_t>* byOwner) { untold_ = byOwner; }

 private:
  // A touching pair, kept small: a crowd touches thousands a step, walked several times over.
  struct Pair {
    ColliderId a, b;  // a < b
    Owner ownerA = kNoOwner, ownerB = kNoOwner;
    std::uint32_t points = kNoPoints;  // its points, in the list of the step that found it
    bool trigger = false;
  };
  static constexpr std::uint32_t kNoPoints = ~std::uint32_t{0};
  // The points of a solid pair whose stays some side is told of.
  struct Points {
    int count = 0;
    std::array<Vec2, kMaxContactPoints> at{};
    Vec2 normalAB;  // from a towards b
  };
  static bool KeyLess(const Pair& p, const Pair& q) {
    return p.a < q.a || (p.a == q.a && p.b < q.b);
  }
  static bool SameKey(const Pair& p, const Pair& q) { return p.a == q.a && p.b == q.b; }

  // Orders order_ by key, equal keys in the order they were listed.
  void SortByKey();
  void Queue(ContactKind kind, const Pair& pair, const Points* points = nullptr);
  bool Told(Owner owner, ContactKind kind) const {
    return !untold_ || owner >= untold_->size() ||
           !(((*untold_)[owner] >> static_cast<unsigned>(kind)) & 1);
  }
  void Count(const Pair& p, int by);

  std::vector<Pair> touching_;  // sorted by key: the pairs of the last step
  // How many of touching_ each collider (by index) is part of: most colliders switched off or
  // removed touch nothing, and need no walk over every pair.
  std::vector<std::uint32_t> pairsOf_;
  std::vector<Pair> scratch_;
  std::vector<Points> scratchPoints_;  // of scratch_
  std::vector<Points> points_;         // of the pairs of this step
  // Scratch of AfterStep: each touching contact's key and place in scratch_, and the pairs of
  // this step.
  struct Place {
    ColliderId a, b;
    std::uint32_t at = 0;
  };
  std::vector<Place> order_;
  std::vector<Place> sorting_;           // the other half of each pass of SortByKey
  std::vector<std::uint32_t> countsOf_;  // by collider index, for SortByKey
  std::vector<Pair> now_;
  std::array<std::vector<ContactEvent>, 5> queued_;  // one list per ContactKind
  const std::vector<std::uint8_t>* untold_ = nullptr;
};

}  // namespace engine::physics
