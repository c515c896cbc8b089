#pragma once
// The heads-up display of a level: the mountain label, the marks of tries, the touch buttons, pause
// and the sound switch. It owns two process-wide values and the touch commands the climber reads.
#include <cstdint>

#include "engine/core/Behaviour.h"

namespace game {

class CanvasManager : public engine::Behaviour {
  FP_KIND(CanvasManager)
 public:
  // The running game score.
  static int32_t score;
  // The bonus bird was caught in this level.
  static bool winnerBonus;

  // Touch commands, one set per level scene.
  int32_t direction = 0;       // -1 left, 0 none, +1 right
  bool buttonPressed = false;  // a direction button is held
  bool jump = false;           // a jump was asked for and not yet made
  bool canJump = false;        // the climber stands on ground
  bool hit = false;            // a hammer swing was asked for
};

}  // namespace game
