#include "presentation/CameraBorder.h"

#include "engine/core/Kinds.h"
#include "engine/core/Object.h"

FP_REGISTER_KIND(game::CameraBorder)

namespace game {

namespace {
// Tall enough to frame every floor of the highest level; the two x values are the view's edges
// as measured, which is why they differ in the last digit.
constexpr engine::Vec3 kBorderScale{1, 50, 1};
constexpr engine::Vec3 kLeftPlace{-1.776666f, 24.123f, 0};
constexpr engine::Vec3 kRightPlace{1.776667f, 24.123f, 0};
}  // namespace

void CameraBorder::Start() {
  if (leftBorder) {
    leftBorder->object().SetLocalScale(kBorderScale);
    leftBorder->object().SetPosition(kLeftPlace);
  }
  if (rightBorder) {
    rightBorder->object().SetLocalScale(kBorderScale);
    rightBorder->object().SetPosition(kRightPlace);
  }
}

}  // namespace game
