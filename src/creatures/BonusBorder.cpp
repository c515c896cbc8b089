/*
 * Switches on two wall objects in every frame of the bonus stage, skipping one that is unset.
 */
#include "creatures/BonusBorder.h"

#include "engine/core/Kinds.h"
#include "engine/core/Object.h"
#include "player/Player.h"

FP_REGISTER_KIND(game::BonusBorder)

namespace game {

void BonusBorder::Update() {
  if (!Player::inBonusStage) return;
  if (wallL) wallL->SetActive(true);
  if (wallR) wallR->SetActive(true);
}

}  // namespace game
