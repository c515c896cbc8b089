#pragma once
// The input service on SDL2: keyboard, gamepads, mouse and touch screen, and the window and app
// events, gathered once a frame from SDL's event queue into an InputState.
#include <bitset>
#include <cstdint>
#include <functional>
#include <map>
#include <utility>

#include "engine/core/Math.h"
#include "engine/input/InputDevice.h"

union SDL_Event;
struct _SDL_GameController;

namespace engine::sdl {

class SdlInput : public input::InputDevice {
 public:
  // Maps a point in window coordinates (as SDL reports the mouse: origin top-left, y down) to the
  // interface canvas; the window owner knows the scale and the flip.
  using CanvasMapper = std::function<Vec2(Vec2 windowPixel)>;

  // Keys, pointers and the window's events from the start; gamepads once StartPads() is called.
  explicit SdlInput(CanvasMapper toCanvas);
  ~SdlInput() override;
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  // Takes every event queued since the last call.
  const input::InputState& Poll() override;
  // Starts SDL's gamepads (once; later calls do nothing). Looking for them takes a few
  // milliseconds, which a window spends after its first frame; pads already plugged in arrive as
  // device-added events on the next Poll().
  void StartPads();
  // Gamepads plugged in and opened.
  int GamepadCount() const;
  // Sees every event Poll() takes from the queue, before it is read as input, so the window and
  // drawing code can follow resizes and the like without a queue of their own.
  void SetEventObserver(std::function<void(const SDL_Event&)> observer) {
    observer_ = std::move(observer);
  }

 private:
  struct Pad {
    _SDL_GameController* controller = nullptr;  // null for a pad only known from its events
    std::bitset<32> buttons;                    // held, by SDL button number
    int stickX = 0, stickY = 0;                 // -1, 0 or +1 past the dead zone; y up
  };

  void Handle(const SDL_Event& event);
  void Press(input::Key key);
  // A key pressed by a gamepad's button or stick, so the game can show the pad's own buttons.
  void PressOnPad(input::Key key);
  // Pointers are the mouse and each finger on the screen; positions are on the canvas.
  void PointerDown(int64_t pointer, Vec2 at);
  void PointerMove(int64_t pointer, Vec2 at);
  void PointerUp(int64_t pointer, Vec2 at);
  Vec2 FingerToCanvas(uint32_t windowId, float x, float y) const;
  void PadAdded(int deviceIndex);
  void PadRemoved(int32_t instanceId);
  void FinishFrame();

  CanvasMapper toCanvas_;
  std::function<void(const SDL_Event&)> observer_;
  bool initedEvents_ = false;
  bool initedPads_ = false;
  bool padsStarted_ = false;
  input::InputState state_;
  bool inBackground_ = false;  // sent to the background (the page put away), not yet back
  std::bitset<input::kKeyCount> keyboardHeld_;
  std::map<int32_t, Pad> pads_;      // by joystick instance id
  std::map<int64_t, int> pointers_;  // SDL finger id (or the mouse's own id) -> finger number
};

}  // namespace engine::sdl
