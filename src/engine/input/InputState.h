#pragma once
// Everything the player and the system did in one frame, as the game reads it: the two raw axes,
// keys that went down or are held, this frame's touches in canvas coordinates, and the window and
// app events the app reacts to.
#include <bitset>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Key.h"

namespace engine::input {

enum class Phase { Began, Moved, Ended };

struct Touch {
  int finger = 0;
  // On the interface canvas (1080 high, as wide as the screen's shape), origin bottom-left, y up.
  Vec2 canvasPos;
  Phase phase = Phase::Began;
  friend bool operator==(const Touch& a, const Touch& b) {
    return a.finger == b.finger && a.canvasPos == b.canvasPos && a.phase == b.phase;
  }
};

class InputState {
 public:
  float horizontal = 0;             // -1 left, 0, +1 right
  float vertical = 0;               // -1 down, 0, +1 up
  std::bitset<kKeyCount> keysDown;  // went down during this frame
  std::bitset<kKeyCount> keysHeld;  // down at the end of this frame
  bool padPressed = false;          // some of keysDown came from a gamepad's buttons or stick
  std::vector<Touch> touches;       // in the order they happened
  bool quitRequested = false;
  bool focusLost = false;
  bool focusGained = false;
  bool willEnterBackground = false;
  bool didEnterForeground = false;
  bool toggleFullscreen = false;  // F11 or Alt+Enter
  bool adClose = false;           // close the advertisement on screen

  // "Horizontal" or "Vertical"; any other name throws std::invalid_argument.
  float Axis(std::string_view name) const;
  bool KeyDown(Key key) const { return keysDown.test(static_cast<size_t>(key)); }
  bool KeyHeld(Key key) const { return keysHeld.test(static_cast<size_t>(key)); }
  void SetKeyDown(Key key, bool on = true) { keysDown.set(static_cast<size_t>(key), on); }
  void SetKeyHeld(Key key, bool on = true) { keysHeld.set(static_cast<size_t>(key), on); }
};

}  // namespace engine::input
