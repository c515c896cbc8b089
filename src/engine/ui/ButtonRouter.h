#pragma once
// Turns this frame's touches into presses and releases of the interface's buttons. Each finger is
// followed on its own, so one finger can hold a direction while another taps jump: a finger that
// goes down on a button presses it; sliding off it or lifting releases it, and lifting while still
// on it is also a click, which plays the button's click sound. Runs before the behaviours' frame
// so they see this frame's presses.
#include <map>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace engine::input {
class InputState;
struct Touch;
}  // namespace engine::input

namespace engine::ui {

class Button;

class ButtonRouter : public WorldSystem {
 public:
  void Route(World& w, const input::InputState& input);
  // Presses and at once releases the button on `o` with a click, as a finger that goes down and
  // lifts on it does: what keys and gamepads use, so they call exactly what a touch calls.
  void Tap(World& w, Object& o);
  // The button a finger holds now, or null.
  Button* HeldBy(int finger) const;

 private:
  void Down(World& w, int finger, Vec2 at);
  void Press(World& w, int finger, Object& o);
  void Moved(World& w, int finger, Vec2 at);
  void Up(World& w, int finger, Vec2 at);
  // Lets go of the finger's button; `click` when it lifted while still on it.
  void Release(World& w, int finger, bool click);

  std::map<int, ObjectHandle> held_;  // finger -> the object of the button it holds
};

// Where a finger finds the button on `o` (its Button's touch area around its rectangle), in canvas
// units; an empty rectangle where `o` has no rectangle.
Rect TouchRect(const World& w, const Object& o);

// The world's ButtonRouter, added on first use.
ButtonRouter& RouterOf(World& w);
// Routes through the world's ButtonRouter.
void RouteTouches(World& w, const input::InputState& input);

}  // namespace engine::ui
