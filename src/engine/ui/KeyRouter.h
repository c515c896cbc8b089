#pragma once
// Keys and gamepad buttons on the interface, for play without a pointer. The focus group drawn on
// top (FocusGroup) takes the arrows, which move its focus, Enter and Space, which tap the focused
// button, and Escape when it has a back action; then a button shown with a key among its own
// `keys` takes that key (the one drawn last, on top, when several do). A key the interface used is
// taken out of the frame's input, so the climber never also jumps on the Space that resumed the
// game. Taps go through the ButtonRouter: a key calls exactly what a touch calls.
//
// The focus is drawn only for a player who works the game by keys or a pad: the highlight shows
// once a key goes down and hides when a finger or the mouse goes down, and that lasts from scene
// to scene. The key that shows a hidden highlight does only that; once it is shown, the focus
// moves and Enter presses it.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/World.h"

namespace engine::input {
class InputState;
}

namespace engine::ui {

class CanvasOrder;
class FocusGroup;

// Whether the last of the player's presses was a key's (a pad's buttons arrive as keys) rather
// than a finger's or the mouse's, and whether those keys are a gamepad's. One for the whole run,
// shared by each scene's KeyRouter.
struct KeysOrTouch {
  bool keys = false;
  bool pad = false;  // the last key came from a gamepad
};

// A key that went down works the interface; F11 works the window and says nothing of it. A finger
// or the mouse going down puts the keys away; in a frame with both, the key is the one used. A
// frame's keys are a pad's when any of them came from one.
void NoticeHands(const input::InputState& in, KeysOrTouch& hands);

class KeyRouter : public WorldSystem {
 public:
  explicit KeyRouter(std::shared_ptr<KeysOrTouch> hands = std::make_shared<KeysOrTouch>())
      : hands_(std::move(hands)) {}

  void Route(World& w, input::InputState& input);
  // The focus group that has the keys now, or null.
  FocusGroup* Top(World& w);
  bool KeysInUse() const { return hands_->keys; }
  bool PadInUse() const { return hands_->pad; }
  KeysOrTouch& hands() { return *hands_; }

 private:
  CanvasOrder& Order(World& w);

  std::shared_ptr<KeysOrTouch> hands_;
  CanvasOrder* order_ = nullptr;     // the world's, found once
  std::vector<ObjectHandle> shown_;  // the groups shown at the last routing
  uint64_t shownGeneration_ = 0;     // the draw order's gathering they came from
};

// Routes through the world's KeyRouter, adding one (that knows of no key yet) on first use.
void RouteKeys(World& w, input::InputState& input);
// Whether the world's interface is worked by keys now, so that a focus is shown.
bool FocusShown(const World& w);
// Whether those keys are a gamepad's buttons, so that signs show the pad's rather than the
// keyboard's.
bool PadShown(const World& w);
// The world's record of how the player works the game; null before its KeyRouter is made.
KeysOrTouch* HandsOf(World& w);

// Lays each shown group's highlight over its focused button, shown only for the group on top and
// only while the keys are in use.
// Run before the frame is drawn, on the canvas the interface is drawn on.
void PlaceFocusHighlights(World& w);

}  // namespace engine::ui
