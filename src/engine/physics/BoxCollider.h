#pragma once
// A box collider: solid or trigger, in the object's own units, scaled (and mirrored) with the
// object. It belongs to the nearest rigid body up the hierarchy, or to a static body of its own.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::physics {

class PhysicsScene;

class BoxCollider : public Component {
  FP_KIND(BoxCollider)
 public:
  Vec2 size{1, 1};
  Vec2 offset{0, 0};
  bool isTrigger = false;
  // A one-way platform: passed up through from below, stood on from above.
  bool oneWay = false;
  // Surface friction (0 for bodies the game steers by velocity, so they run at their set speed).
  float friction = 0.4f;

  void Fields(FieldVisitor& v) override;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool e);
  // World bounds (axis-aligned).
  Rect Bounds() const;

  void OnEnterWorld() override;
  void OnLeaveWorld() override;
  void OnActiveChanged(bool active) override;

  // --- for the physics scene ---
  uint32_t colliderId = 0;

 private:
  bool enabled_ = true;
};

}  // namespace engine::physics
