#pragma once
// Inside the physics service only: Box2D is tuned for bodies of 0.1 to 10 of its units, and ours
// are a few hundredths of a game unit, so Box2D sees the world ten times larger. Lengths,
// positions, velocities, gravity and impulses are multiplied by kScale on the way in and divided on
// the way out; masses, times, angles and gravity scales pass unchanged.
#include <box2d/box2d.h>

#include "engine/core/Math.h"

namespace engine::physics {

inline constexpr float kScale = 10.0f;

inline b2Vec2 ToB2(Vec2 v) {
  return b2Vec2(v.x * kScale, v.y * kScale);
}
inline Vec2 FromB2(const b2Vec2& v) {
  return {v.x / kScale, v.y / kScale};
}

}  // namespace engine::physics
