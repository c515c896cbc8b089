#include "engine/physics/ContactTracker.h"

#include <algorithm>

#include "engine/physics/Scale.h"

namespace engine::physics {

void ContactTracker::AfterStep(b2World& world, const ColliderTable& colliders) {
  scratch_.clear();
  scratchPoints_.clear();
  for (b2Contact* c = world.GetContactList(); c != nullptr; c = c->GetNext()) {
    if (!c->IsTouching()) continue;
    const b2Fixture* fa = c->GetFixtureA();
    const b2Fixture* fb = c->GetFixtureB();
    Pair pair;
    pair.trigger = fa->IsSensor() || fb->IsSensor();
    if (!pair.trigger && !c->IsEnabled()) continue;  // passing through a one-way platform
    pair.a = ColliderIdOf(fa, colliders);
    pair.b = ColliderIdOf(fb, colliders);
    pair.ownerA = colliders.At(pair.a.index).def.owner;
    pair.ownerB = colliders.At(pair.b.index).def.owner;
    if (!pair.trigger && (Told(pair.ownerA, ContactKind::SolidStayed) ||
                          Told(pair.ownerB, ContactKind::SolidStayed))) {
      b2WorldManifold manifold;
      c->GetWorldManifold(&manifold);
      Points& points = scratchPoints_.emplace_back();
      points.count = c->GetManifold()->pointCount;
      for (int i = 0; i < points.count; ++i) points.at[i] = FromB2(manifold.points[i]);
      points.normalAB = {manifold.normal.x, manifold.normal.y};
      pair.points = static_cast<std::uint32_t>(scratchPoints_.size() - 1);
    }
    if (pair.b < pair.a) {
      std::swap(pair.a, pair.b);
      std::swap(pair.ownerA, pair.ownerB);
      if (pair.points != kNoPoints)
        scratchPoints_[pair.points].normalAB = scratchPoints_[pair.points].normalAB * -1.0f;
    }
    scratch_.push_back(pair);
  }

  // One entry per collider pair; the points of several fixture contacts are gathered in the order
  // Box2D keeps its contacts. The keys are sorted with their places, which orders equal keys as
  // Box2D listed them, as a stable sort of the pairs would, without moving the pairs' points.
  order_.clear();
  for (std::uint32_t k = 0; k < scratch_.size(); ++k)
    order_.push_back({scratch_[k].a, scratch_[k].b, k});
  SortByKey();
  std::vector<Pair>& now = now_;
  now.clear();
  points_.clear();
  for (const Place& place : order_) {
    const Pair& p = scratch_[place.at];
    if (!now.empty() && SameKey(now.back(), p)) {
      // Both contacts have points or neither: their sides are the same.
      const Pair& merged = now.back();
      if (p.points == kNoPoints || merged.points == kNoPoints) continue;
      const Points& from = scratchPoints_[p.points];
      Points& to = points_[merged.points];
      for (int i = 0; i < from.count && to.count < kMaxContactPoints; ++i) {
        to.at[to.count++] = from.at[i];
      }
      continue;
    }
    Pair& fresh = now.emplace_back(p);
    if (p.points != kNoPoints) {
      points_.push_back(scratchPoints_[p.points]);
      fresh.points = static_cast<std::uint32_t>(points_.size() - 1);
    }
  }
  auto pointsOf = [&](const Pair& p) {
    return p.points == kNoPoints ? nullptr : &points_[p.points];
  };

  // Walk the old and the new pairs side by side.
  std::size_t i = 0, j = 0;
  while (i < touching_.size() || j < now.size()) {
    const bool takeOld = j == now.size() || (i < touching_.size() && KeyLess(touching_[i], now[j]));
    const bool takeNew = i == touching_.size() || (j < now.size() && KeyLess(now[j], touching_[i]));
    if (takeOld) {
      const Pair& gone = touching_[i++];
      Queue(gone.trigger ? ContactKind::TriggerLeft : ContactKind::SolidEnded, gone);
      Count(gone, -1);
    } else if (takeNew) {
      const Pair& fresh = now[j++];
      Count(fresh, +1);
      if (fresh.trigger) Queue(ContactKind::TriggerEntered, fresh);
      Queue(fresh.trigger ? ContactKind::TriggerStayed : ContactKind::SolidStayed, fresh,
            pointsOf(fresh));
    } else {
      const Pair& still = now[j++];
      ++i;
      Queue(still.trigger ? ContactKind::TriggerStayed : ContactKind::SolidStayed, still,
            pointsOf(still));
    }
  }
  touching_.swap(now);
}

void ContactTracker::SortByKey() {
  if (order_.size() < 256) {
    std::sort(order_.begin(), order_.end(), [](const Place& x, const Place& y) {
      return x.a < y.a || (x.a == y.a && (x.b < y.b || (x.b == y.b && x.at < y.at)));
    });
    return;
  }
  // A crowd touches thousands of pairs a step, too many to sort by comparisons: two stable
  // counting passes, by the second collider's index and then by the first's. Both colliders of a
  // contact are alive, so an index names one generation and the order is that of the full ids.
  std::uint32_t range = 0;
  for (const Place& p : order_) range = std::max({range, p.a.index + 1, p.b.index + 1});
  countsOf_.assign(range + 1, 0);
  sorting_.resize(order_.size());
  for (const bool byFirst : {false, true}) {
    std::fill(countsOf_.begin(), countsOf_.end(), 0);
    for (const Place& p : order_) ++countsOf_[(byFirst ? p.a : p.b).index + 1];
    for (std::uint32_t i = 1; i <= range; ++i) countsOf_[i] += countsOf_[i - 1];
    for (const Place& p : order_) sorting_[countsOf_[(byFirst ? p.a : p.b).index]++] = p;
    order_.swap(sorting_);
  }
}

void ContactTracker::Count(const Pair& p, int by) {
  for (const std::uint32_t index : {p.a.index, p.b.index}) {
    if (index >= pairsOf_.size()) pairsOf_.resize(index + 1, 0);
    pairsOf_[index] = static_cast<std::uint32_t>(static_cast<int>(pairsOf_[index]) + by);
  }
}

void ContactTracker::EndPairsOf(ColliderId collider) {
  if (collider.index >= pairsOf_.size() || pairsOf_[collider.index] == 0) return;
  auto gone = [&](const Pair& p) { return p.a == collider || p.b == collider; };
  for (const Pair& p : touching_) {
    if (gone(p)) {
      Queue(p.trigger ? ContactKind::TriggerLeft : ContactKind::SolidEnded, p);
      Count(p, -1);
    }
  }
  touching_.erase(std::remove_if(touching_.begin(), touching_.end(), gone), touching_.end());
}

void ContactTracker::Queue(ContactKind kind, const Pair& pair, const Points* points) {
  const bool toA = Told(pair.ownerA, kind), toB = Told(pair.ownerB, kind);
  if (!toA && !toB) return;
  std::vector<ContactEvent>& list = queued_[static_cast<std::size_t>(kind)];
  ContactEvent e;
  e.kind = kind;
  const bool withPoints = kind == ContactKind::SolidStayed && points;
  if (withPoints) {
    e.pointCount = points->count;
    e.points = points->at;
  }
  e.collider = pair.a;
  e.owner = pair.ownerA;
  e.other = pair.b;
  e.otherOwner = pair.ownerB;
  if (withPoints) e.normal = points->normalAB * -1.0f;  // pushes a away from b
  if (toA) list.push_back(e);
  e.collider = pair.b;
  e.owner = pair.ownerB;
  e.other = pair.a;
  e.otherOwner = pair.ownerA;
  if (withPoints) e.normal = points->normalAB;
  if (toB) list.push_back(e);
}

std::vector<ContactEvent> ContactTracker::Take() {
  std::vector<ContactEvent> all;
  Take(all);
  return all;
}

void ContactTracker::Take(std::vector<ContactEvent>& out) {
  out.clear();
  std::size_t total = 0;
  for (const auto& list : queued_) total += list.size();
  out.reserve(total);
  for (auto& list : queued_) {
    out.insert(out.end(), list.begin(), list.end());
    list.clear();
  }
}

}  // namespace engine::physics
