#pragma once
#include <cstdint>

namespace engine::physics {

// What a body is kept from doing.
// - FreezeRotation: it moves but never turns.
// - FreezeAll: it stays where it was frozen: its velocity is zeroed before each step, its position
//   and angle are put back after it, and gravity is off. It keeps its contacts and goes on
//   reporting them. Releasing it (None or FreezeRotation) gives back its gravity scale and wakes
//   it.
enum class Constraints : std::uint8_t { None, FreezeRotation, FreezeAll };

}  // namespace engine::physics
