#pragma once
// Keys and gamepad buttons on the interface, for play without a pointer. The focus group drawn on
// top (FocusGroup) takes the arrows, which move its focus, Enter and Space, which tap the focused
// button, and Escape when it has a back action; then a button shown with a key among its own
// `keys` takes that key (the one drawn last, on top, when several do). A key the interface used is
// taken out of the frame's input, so the climber never also jumps on the Space that resumed the
// game. Taps go through the ButtonRouter: a key calls exactly what a touch calls.
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/World.h"

namespace engine::input {
class InputState;
}

namespace engine::ui {

class FocusGroup;

class KeyRouter : public WorldSystem {
 public:
  void Route(World& w, input::InputState& input);
  // The focus group that has the keys now, or null.
  FocusGroup* Top(const World& w) const;

 private:
  std::vector<ObjectHandle> shown_;  // the groups shown at the last routing
};

// Routes through the world's KeyRouter, adding one on first use.
void RouteKeys(World& w, input::InputState& input);

// Lays each shown group's highlight over its focused button, shown only for the group on top.
// Run before the frame is drawn, on the canvas the interface is drawn on.
void PlaceFocusHighlights(World& w);

}  // namespace engine::ui
