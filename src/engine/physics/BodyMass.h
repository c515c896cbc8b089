#pragma once
// Gives a dynamic body its mass from the game's value, not from densities: at our sizes a density
// would give tiny masses, and the game's impulses are sized for its own masses. The centre of mass
// is the middle of the body's solid boxes (enabled or not, so switching a box on or off does not
// move it), the rotational inertia that of those boxes at that mass. Box2D resets mass data
// whenever a fixture is destroyed or rotation is frozen, so this runs after each of those.
#include "engine/physics/Records.h"

namespace engine::physics {

void ApplyMass(const BodyRecord& body, const ColliderTable& colliders);

}  // namespace engine::physics
