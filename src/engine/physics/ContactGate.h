#pragma once
// Box2D's contact listener for the world. It only switches contacts off, for one step at a time,
// before the solver sees them (PreSolve: every step, and in continuous-collision sub-steps):
//
// - One-way platforms: a contact with a one-way collider is off while the other collider's lowest
//   point lies below the platform's top by more than a small tolerance: the body is coming
//   through from below or from a side. It is also off while the other body rises away from the
//   platform (so a body jumping up through it is not reported touching it as its feet clear the
//   top). A body that lands from above keeps its feet above the top and stands on it.
// - Tile seams: where two runs of cells meet end to end (two tile maps side by side on one row, or
//   rows stacked into a wall), a box sliding across the joint can touch the corner of the next run
//   and be stopped by a sideways push from a face it is not really against. A contact with a tile
//   map is off when the two shapes do not overlap across the contact normal, that is when they
//   meet corner to corner only through Box2D's skin.
//
// Contacts switched off are not reported as solid contacts. Box2D calls this inside Step: it must
// not create, destroy or move anything.
#include <box2d/box2d.h>

#include "engine/physics/Records.h"

namespace engine::physics {

class ContactGate : public b2ContactListener {
 public:
  explicit ContactGate(const ColliderTable& colliders) : colliders_(colliders) {}
  void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;

 private:
  const ColliderRecord& RecordOf(const b2Fixture* fixture) const {
    return colliders_.At(ColliderIndexOf(fixture));
  }
  const ColliderTable& colliders_;
};

}  // namespace engine::physics
