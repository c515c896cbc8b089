#pragma once
// The game's 32-bit counters (score, running total, level number, stored counts) come from a save
// file and a store that a player can edit: sums and products on them stop at the 32-bit limits
// instead of overflowing, so nothing wraps negative and the file format stays.
#include <cstdint>
#include <limits>

namespace engine {

inline int32_t Saturate(int64_t v) {
  constexpr int64_t lo = std::numeric_limits<int32_t>::min();
  constexpr int64_t hi = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(v < lo ? lo : (v > hi ? hi : v));
}

// a + b, held within the 32-bit range (b may be any product of two 32-bit values).
inline int32_t SaturatedAdd(int32_t a, int64_t b) {
  return Saturate(int64_t{a} + b);
}

}  // namespace engine
