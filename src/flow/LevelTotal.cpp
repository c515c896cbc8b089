#include "flow/LevelTotal.h"

#include "engine/core/Saturate.h"
#include "engine/platform/KeyValueStore.h"

namespace game {

LevelCounts ReadLevelCounts(const engine::KeyValueStore* store) {
  LevelCounts c;
  if (!store) return c;
  c.pickUpValue = store->GetInt("PickUpValue");
  c.pickUpCount = store->GetInt("PickUpCount");
  c.icePartCount = store->GetInt("IcePartCount");
  c.birdCount = store->GetInt("BirdCount");
  c.brickCount = store->GetInt("BrickCount");
  c.bonusPoint = store->GetInt("BonusPoint");
  return c;
}

int32_t LevelTotal(const LevelCounts& c, bool winnerBonus) {
  int32_t total = engine::Saturate(int64_t{c.pickUpValue} * c.pickUpCount);
  total = engine::SaturatedAdd(total, int64_t{c.icePartCount} * 400);
  total = engine::SaturatedAdd(total, int64_t{c.birdCount} * 800);
  total = engine::SaturatedAdd(total, int64_t{c.brickCount} * 10);
  if (winnerBonus) total = engine::SaturatedAdd(total, c.bonusPoint);
  return total;
}

}  // namespace game
