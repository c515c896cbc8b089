#pragma once
// The points of the level just played, from the counters it left in the key-value store: what the
// tally shows row by row and adds up, and what a won level saves at its end.
#include <cstdint>

namespace engine {
class KeyValueStore;
}

namespace game {

struct LevelCounts {
  int32_t pickUpValue = 0, pickUpCount = 0;
  int32_t icePartCount = 0, birdCount = 0, brickCount = 0;
  int32_t bonusPoint = 0;  // counted only when the bonus bird was caught
};

// Absent keys (or no store) read as 0.
LevelCounts ReadLevelCounts(const engine::KeyValueStore* store);

// The bonus item's value times its count, 400 an ice block, 800 a bird, 10 a brick, and the bonus
// points when `winnerBonus`; each product and sum stops at the 32-bit limits.
int32_t LevelTotal(const LevelCounts& counts, bool winnerBonus);

}  // namespace game
