#pragma once
// Box2D's contact filter for the world: two fixtures meet when their layers meet in the matrix.
// Each fixture's layer is kept as the single bit of its filter's categoryBits.
#include <box2d/box2d.h>

#include "engine/physics/LayerMatrix.h"

namespace engine::physics {

class LayerFilter : public b2ContactFilter {
 public:
  explicit LayerFilter(const LayerMatrix& layers) : layers_(layers) {}
  // Called by Box2D when two fixtures' boxes begin to overlap, and again for fixtures that were
  // refiltered. It must not touch the world.
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

  static int LayerOf(const b2Fixture* fixture);

 private:
  const LayerMatrix& layers_;
};

}  // namespace engine::physics
