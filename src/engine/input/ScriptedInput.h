#pragma once
// Input read from a recorded script (docs/input-format.md) for headless runs and tests: each call
// to Poll() gives the state of the next frame, counting from frame 0.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputDevice.h"

namespace engine::input {

class ScriptedInput : public InputDevice {
 public:
  // Parses the whole script at once; sourceName (usually the file path) starts every error
  // message, which reads "<sourceName>:<line>: <problem>". Throws std::runtime_error.
  ScriptedInput(std::string_view text, std::string sourceName);
  static ScriptedInput FromFile(const std::string& path);

  const InputState& Poll() override;
  // The frame that the next Poll() gives.
  int NextFrame() const { return nextFrame_; }
  // The frame of the script's last event; -1 for a script without events.
  int LastEventFrame() const { return steps_.empty() ? -1 : steps_.back().frame; }
  // Every event has been given out; held axes stay as the script left them.
  bool Finished() const { return nextFrame_ > LastEventFrame(); }

  // What one line of the script does to the state of its frame.
  using Action = std::function<void(InputState&)>;

 private:
  struct Step {
    int frame = 0;
    Action apply;
  };
  std::vector<Step> steps_;
  size_t cursor_ = 0;
  int nextFrame_ = 0;
  InputState state_;
};

}  // namespace engine::input
