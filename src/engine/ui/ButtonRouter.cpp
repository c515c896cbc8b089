#include "engine/ui/ButtonRouter.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Display.h"
#include "engine/core/Object.h"
#include "engine/core/Services.h"
#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/platform/Log.h"
#include "engine/ui/ButtonCall.h"
#include "engine/ui/CanvasOrder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"

namespace engine::ui {

namespace {

bool Inside(const World& w, const Object& o, Vec2 at) {
  return TouchRect(w, o).Contains(at);
}

// On the interface's own voice: a click on PLAY still sounds once the menu is gone, and one on the
// pause panel while the game's sounds stand still.
void PlayClick(World& w, const Button& b) {
  audio::AudioDevice* audio = w.services().audio;
  if (!b.clickClip || !audio) return;
  try {
    audio->PlayInterfaceSound(audio->LoadClip(b.clickClip.path));
  } catch (const std::exception& e) {
    if (Log* log = w.services().log) log->Write(e.what());
  }
}

// A copy of the list: an operation may change the button it was called from.
void RunAll(World& w, std::vector<std::string> calls) {
  for (const std::string& call : calls) RunButtonCall(w, call);
}

}  // namespace

// Hit tests use the same canvas the interface is drawn on.
Rect TouchRect(const World& w, const Object& o) {
  const auto* rect = o.Get<RectTransform>();
  if (!rect) return {};
  Rect r = rect->CanvasRect(CanvasSizeOf(w.services().display));
  const Button* b = o.Get<Button>();
  if (!b) return r;
  const Vec2 centre = r.Center() + b->touchShift;
  r.w = std::max(r.w, b->touchSize.x);
  r.h = std::max(r.h, b->touchSize.y);
  r.x = centre.x - r.w * 0.5f;
  r.y = centre.y - r.h * 0.5f;
  return r;
}

void ButtonRouter::Route(World& w, const input::InputState& input) {
  for (const input::Touch& t : input.touches) {
    switch (t.phase) {
      case input::Phase::Began:
        Down(w, t.finger, t.canvasPos);
        break;
      case input::Phase::Moved:
        Moved(w, t.finger, t.canvasPos);
        break;
      case input::Phase::Ended:
        Up(w, t.finger, t.canvasPos);
        break;
    }
  }
}

Button* ButtonRouter::HeldBy(int finger) const {
  auto it = held_.find(finger);
  Object* o = it == held_.end() ? nullptr : it->second.get();
  return o ? o->Get<Button>() : nullptr;
}

void ButtonRouter::Down(World& w, int finger, Vec2 at) {
  // A finger that never reported lifting lets go of what it held before it presses again.
  if (held_.count(finger)) Release(w, finger, false);
  Object* top = nullptr;
  for (Object* o : DrawOrderOf(w).buttons)
    if (o->Get<Button>()->interactable && Inside(w, *o, at)) top = o;
  if (top) Press(w, finger, *top);
}

void ButtonRouter::Press(World& w, int finger, Object& o) {
  Button* b = o.Get<Button>();
  if (!b) return;
  held_[finger] = o.handle();
  ++b->held;
  RunAll(w, b->onPress);
}

void ButtonRouter::Tap(World& w, Object& o) {
  // The keys' own finger, apart from every finger on the screen.
  constexpr int kKeyFinger = -1;
  if (held_.count(kKeyFinger)) Release(w, kKeyFinger, false);
  Press(w, kKeyFinger, o);
  Release(w, kKeyFinger, true);
}

void ButtonRouter::Moved(World& w, int finger, Vec2 at) {
  auto it = held_.find(finger);
  if (it == held_.end()) return;
  Object* o = it->second.get();
  if (!o || !o->ActiveInHierarchy() || !Inside(w, *o, at)) Release(w, finger, false);
}

void ButtonRouter::Up(World& w, int finger, Vec2 at) {
  auto it = held_.find(finger);
  if (it == held_.end()) return;
  Object* o = it->second.get();
  const Button* b = o ? o->Get<Button>() : nullptr;
  Release(w, finger, b && b->interactable && o->ActiveInHierarchy() && Inside(w, *o, at));
}

void ButtonRouter::Release(World& w, int finger, bool click) {
  auto it = held_.find(finger);
  if (it == held_.end()) return;
  const ObjectHandle handle = it->second;
  held_.erase(it);
  Object* o = handle.get();
  Button* b = o ? o->Get<Button>() : nullptr;
  if (!b) return;
  if (b->held > 0) --b->held;
  // A button that was hidden while held hears nothing more from that finger.
  if (!o->ActiveInHierarchy()) return;
  RunAll(w, b->onRelease);
  // The release may have taken the button away; a click goes to it only if it is still there.
  o = handle.get();
  b = o ? o->Get<Button>() : nullptr;
  if (!click || !b) return;
  PlayClick(w, *b);
  RunAll(w, b->onClick);
}

ButtonRouter& RouterOf(World& w) {
  ButtonRouter* router = w.system<ButtonRouter>();
  return router ? *router : w.AddSystem(std::make_unique<ButtonRouter>());
}

void RouteTouches(World& w, const input::InputState& input) {
  RouterOf(w).Route(w, input);
}

}  // namespace engine::ui
