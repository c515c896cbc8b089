#include "creatures/Timer.h"

namespace game {

float Timer::timer = 0;

}  // namespace game
