#include "engine/ui/ButtonRouter.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Display.h"
#include "engine/core/Object.h"
#include "engine/core/Services.h"
#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/ui/ButtonCall.h"
#include "engine/ui/CanvasOrder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"

namespace engine::ui {

namespace {

// Hit tests use the same canvas the interface is drawn on.
bool Inside(World& w, const Object& o, Vec2 at) {
  const auto* rect = o.Get<RectTransform>();
  return rect && rect->CanvasRect(CanvasSizeOf(w.services().display)).Contains(at);
}

// A copy of the list: an operation may change the button it was called from.
void RunAll(World& w, std::vector<std::string> calls) {
  for (const std::string& call : calls) RunButtonCall(w, call);
}

}  // namespace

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
  ForEachInDrawOrder(w, [&](Object& o) {
    const Button* b = o.Get<Button>();
    if (b && b->interactable && Inside(w, o, at)) top = &o;
  });
  if (!top) return;
  Button* b = top->Get<Button>();
  held_[finger] = top->handle();
  ++b->held;
  RunAll(w, b->onPress);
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
  if (click && b) RunAll(w, b->onClick);
}

void RouteTouches(World& w, const input::InputState& input) {
  ButtonRouter* router = w.system<ButtonRouter>();
  if (!router) router = &w.AddSystem(std::make_unique<ButtonRouter>());
  router->Route(w, input);
}

}  // namespace engine::ui
