#pragma once
// Rounding to whole pixels for the drawing of every sprite and glyph, as std::round does it
// (halves away from zero), without its library call: a web build calls the C library's roundf a
// dozen times a sprite, where trunc, abs and copysign are single instructions.
#include <cmath>

namespace engine::render {

inline float RoundHalfAway(float v) {
  const float whole = std::trunc(v);
  // v - whole is exact: the part after the point of a float is a float.
  return std::fabs(v - whole) >= 0.5f ? whole + std::copysign(1.0f, v) : whole;
}

}  // namespace engine::render
