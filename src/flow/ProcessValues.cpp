/*
 * Assigns static members directly; a life of 0 is not game over, which the tally sees only below
 * 0.
 */
#include "flow/ProcessValues.h"

#include "creatures/Timer.h"
#include "player/Player.h"
#include "presentation/CanvasManager.h"

namespace game {

void ResetProcessValues() {
  Player::life = 0;
  Player::inBonusStage = false;
  Player::levelCleared = false;
  CanvasManager::score = 0;
  CanvasManager::winnerBonus = false;
  Timer::timer = 0;
}

}  // namespace game
