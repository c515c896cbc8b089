#pragma once
// The bonus-stage countdown and its three digit sprites.
#include "engine/core/Behaviour.h"

namespace game {

class Timer : public engine::Behaviour {
  FP_KIND(Timer)
 public:
  // The countdown: 39.9 when a level starts, counted down in the bonus stage, held at 0 at the end.
  static float timer;
};

}  // namespace game
