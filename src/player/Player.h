#pragma once
// The climber's controller. Its process-wide values outlive every scene: the level-end tally reads
// how the level ended from them.
#include <cstdint>

#include "engine/core/Behaviour.h"

namespace game {

class Player : public engine::Behaviour {
  FP_KIND(Player)
 public:
  // 1: a spare try is left; 0: the last try; -1: the game is over.
  static int32_t life;
  // The climber has reached the bonus stage.
  static bool inBonusStage;
  // The level is won.
  static bool levelCleared;
};

}  // namespace game
