/*
 * Update reads the camera's height into currentY, asks Goal for a point derived from the climber's
 * floor number, and moves there by one MoveTowards step. Without a player or a goal the camera
 * stays put.
 */
#include "presentation/CameraMovement.h"

#include <cmath>

#include "engine/core/Kinds.h"
#include "engine/core/Object.h"
#include "engine/core/Services.h"
#include "engine/core/Time.h"

FP_REGISTER_KIND(game::CameraMovement)

namespace game {

void CameraMovement::Start() {
  if (target) player = target->Get<Player>();
}

bool CameraMovement::Goal(int32_t floorNo, engine::Vec3& goal) const {
  if (floorNo < 3) return false;
  if (floorNo == 3) {
    if (currentY > kFirstLine) return false;
    goal = {0, kFirstLine, kDepth};
    return true;
  }
  const bool bonus = Player::inBonusStage;
  const float rise = bonus ? kBonusRise : kRise;
  const float ceiling = bonus ? maxY : kCeiling;
  // Floor 5 outside the bonus stage gives 0.75 + 2 * 0.48 = 1.71; floor 7 gives 2.67, which the
  // ceiling cuts to 2.66.
  const float line = kFirstLine + static_cast<float>(floorNo - 3) * rise;
  if (currentY > line) return false;
  // The lower bound is tested first: a camera above the ceiling is pulled down to it.
  float height = line;
  if (line < currentY)
    height = currentY;
  else if (line > ceiling)
    height = ceiling;
  goal = {0, height, kDepth};
  return true;
}

engine::Vec3 CameraMovement::MoveTowards(engine::Vec3 from, engine::Vec3 to, float maxStep) {
  const engine::Vec3 d = to - from;
  const float sq = d.SqrLength();
  // Equal points return here, before the division by a length of zero.
  if (sq == 0 || (maxStep >= 0 && sq <= maxStep * maxStep)) return to;
  const float length = std::sqrt(sq);
  return {from.x + d.x / length * maxStep, from.y + d.y / length * maxStep,
          from.z + d.z / length * maxStep};
}

void CameraMovement::Update() {
  const engine::Vec3 position = object().Position();
  // Goal compares against currentY, so it must be refreshed before that call.
  currentY = position.y;
  if (!player) return;
  engine::Vec3 goal;
  if (!Goal(player->floorNo, goal)) return;
  const float step = kSpeed * services().time->unscaledDeltaTime();
  object().SetPosition(MoveTowards(position, goal, step));
}

}  // namespace game
