#pragma once
// Where a frame's input comes from: the real devices, or a recorded script in headless runs.
#include "engine/input/InputState.h"

namespace engine::input {

class InputDevice {
 public:
  virtual ~InputDevice() = default;
  // Gathers what happened since the last call into the state of the next frame. The reference
  // stays valid until the next call.
  virtual const InputState& Poll() = 0;
};

}  // namespace engine::input
