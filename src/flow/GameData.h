#pragma once
// The record kept in the save file: the player's progress between levels and between runs.
#include <cstdint>

namespace game {

struct GameData {
  int32_t levelNo = 0;    // the level to play next
  int32_t highScore = 0;  // the running total of all level tallies
  int32_t score = 0;      // the game score as last saved
  friend bool operator==(const GameData&, const GameData&) = default;
};

}  // namespace game
