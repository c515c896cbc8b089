/*
 * Reads a fixture's layer back from its category bit and asks the matrix whether the pair may
 * meet.
 */
#include "engine/physics/LayerFilter.h"

#include <bit>

namespace engine::physics {

int LayerFilter::LayerOf(const b2Fixture* fixture) {
  return std::countr_zero(static_cast<unsigned>(fixture->GetFilterData().categoryBits));
}

bool LayerFilter::ShouldCollide(b2Fixture* a, b2Fixture* b) {
  return layers_.Collides(LayerOf(a), LayerOf(b));
}

}  // namespace engine::physics
