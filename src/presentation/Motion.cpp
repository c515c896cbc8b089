#include "presentation/Motion.h"

namespace game {

namespace {
bool reduced = false;
}  // namespace

bool MotionReduced() {
  return reduced;
}
void SetMotionReduced(bool r) {
  reduced = r;
}

}  // namespace game
