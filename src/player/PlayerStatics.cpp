/*
 * Storage for Player's static state, which outlives any single Player object.
 */
#include "player/Player.h"

namespace game {

int32_t Player::life = 0;
bool Player::inBonusStage = false;
bool Player::levelCleared = false;

}  // namespace game
