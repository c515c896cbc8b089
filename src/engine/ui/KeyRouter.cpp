#include "engine/ui/KeyRouter.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Display.h"
#include "engine/core/Object.h"
#include "engine/core/Services.h"
#include "engine/input/InputState.h"
#include "engine/ui/ButtonCall.h"
#include "engine/ui/ButtonRouter.h"
#include "engine/ui/CanvasOrder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"

namespace engine::ui {

namespace {

using input::Key;

Object* Usable(const ObjectHandle& h) {
  Object* o = h.get();
  if (!o || o->destroyed() || !o->ActiveInHierarchy()) return nullptr;
  const Button* b = o->Get<Button>();
  return b && b->interactable ? o : nullptr;
}

Rect CanvasRectOf(const World& w, const Object& o) {
  const auto* rect = o.Get<RectTransform>();
  return rect ? rect->CanvasRect(CanvasSizeOf(w.services().display)) : Rect{};
}

Vec2 Centre(const Rect& r) {
  return {r.x + r.w / 2, r.y + r.h / 2};
}

// The focused button, moving the focus to the first usable one when it stands on none.
Object* Focused(FocusGroup& g) {
  const int n = static_cast<int>(g.buttons.size());
  if (g.focused >= 0 && g.focused < n)
    if (Object* o = Usable(g.buttons[static_cast<size_t>(g.focused)])) return o;
  for (int i = 0; i < n; ++i) {
    if (Object* o = Usable(g.buttons[static_cast<size_t>(i)])) {
      g.focused = i;
      return o;
    }
  }
  return nullptr;
}

// To the nearest usable button that lies that way, within about 63 degrees of it; the side offset
// counts double, so a button straight ahead wins over a nearer one off to the side. Ties go to
// the one listed first (scores within a canvas unit are ties, whatever the rounding of a
// window's odd width makes of mirrored places). Nothing that way: the focus stays.
void Move(const World& w, FocusGroup& g, Vec2 way) {
  Object* from = Focused(g);
  if (!from) return;
  const Vec2 at = Centre(CanvasRectOf(w, *from));
  float best = 0;
  int chosen = -1;
  for (size_t i = 0; i < g.buttons.size(); ++i) {
    Object* o = Usable(g.buttons[i]);
    if (!o || o == from) continue;
    const Vec2 d = Centre(CanvasRectOf(w, *o)) - at;
    const float along = d.x * way.x + d.y * way.y;
    const float aside = std::fabs(d.x * way.y - d.y * way.x);
    if (along <= 0 || aside > 2 * along) continue;
    const float score = along + 2 * aside;
    if (chosen < 0 || score < best - 1) {
      best = score;
      chosen = static_cast<int>(i);
    }
  }
  if (chosen >= 0) g.focused = chosen;
}

bool Take(input::InputState& in, Key key) {
  if (!in.KeyDown(key)) return false;
  in.SetKeyDown(key, false);
  return true;
}

}  // namespace

void NoticeHands(const input::InputState& in, KeysOrTouch& hands) {
  std::bitset<input::kKeyCount> pressed = in.keysDown;
  pressed.reset(static_cast<size_t>(Key::F11));
  if (pressed.any()) {
    hands.keys = true;
    hands.pad = in.padPressed;
    return;
  }
  for (const input::Touch& t : in.touches)
    if (t.phase == input::Phase::Began) hands.keys = false;
}

namespace {

// Every key of the frame but F11, which works the window.
void TakeEveryKey(input::InputState& in) {
  const bool f11 = in.KeyDown(Key::F11);
  in.keysDown.reset();
  in.SetKeyDown(Key::F11, f11);
}

bool HasKey(const Button& b, Key key) {
  return std::find(b.keys.begin(), b.keys.end(), std::string(input::KeyName(key))) != b.keys.end();
}

// PlaceFocusHighlights over the groups shown now, in draw order. Showing or hiding a highlight
// changes no group: the list is not gathered again on the way.
void PlaceHighlights(World& w, const std::vector<Object*>& groups, bool shown) {
  for (Object* o : groups) {
    FocusGroup& g = *o->Get<FocusGroup>();
    Object* highlight = g.highlight.get();
    if (!highlight) continue;
    Object* focused = o == groups.back() ? Focused(g) : nullptr;
    const bool on = shown && focused != nullptr;
    if (highlight->activeSelf() != on) highlight->SetActive(on);
    auto* rect = highlight->Get<RectTransform>();
    if (!on || !rect) continue;
    const Rect r = CanvasRectOf(w, *focused);
    const Object* parent = highlight->parent();
    const Rect p = parent && parent->Get<RectTransform>() ? CanvasRectOf(w, *parent) : Rect{};
    const float m = g.highlightMargin;
    rect->anchorMin = rect->anchorMax = rect->pivot = Vec2{0, 0};
    rect->anchoredPosition = {r.x - m - p.x, r.y - m - p.y};
    rect->sizeDelta = {r.w + 2 * m, r.h + 2 * m};
  }
}

}  // namespace

CanvasOrder& KeyRouter::Order(World& w) {
  if (!order_) order_ = &CanvasOrder::Of(w);
  return *order_;
}

FocusGroup* KeyRouter::Top(World& w) {
  const std::vector<Object*>& groups = Order(w).Now(w).focusGroups;
  return groups.empty() ? nullptr : groups.back()->Get<FocusGroup>();
}

void KeyRouter::Route(World& w, input::InputState& in) {
  const bool focusWasHidden = !hands_->keys;
  NoticeHands(in, *hands_);
  const DrawOrder& order = Order(w).Now(w);
  // A group hidden since the last frame starts on its first button when it is shown again. The
  // draw order not gathered again since: the same groups are shown.
  if (order.generation != shownGeneration_) {
    for (const ObjectHandle& h : shown_) {
      Object* o = h.get();
      if (o && std::find(order.focusGroups.begin(), order.focusGroups.end(), o) ==
                   order.focusGroups.end())
        if (auto* g = o->Get<FocusGroup>()) g->focused = 0;
    }
    shown_.clear();
    for (Object* o : order.focusGroups) shown_.push_back(o->handle());
    shownGeneration_ = order.generation;
  }

  if (!order.focusGroups.empty()) {
    // Taken before a tap, which may change what is shown.
    const ObjectHandle top = order.focusGroups.back()->handle();
    FocusGroup& g = *order.focusGroups.back()->Get<FocusGroup>();
    // The key that shows a hidden focus does nothing else: nothing is pressed, moved or closed on
    // a focus the player has not seen yet.
    if (focusWasHidden && hands_->keys && g.highlight && Focused(g)) {
      TakeEveryKey(in);
      PlaceHighlights(w, order.focusGroups, true);
      return;
    }
    const struct {
      Key key, alternative;
      Vec2 way;
    } arrows[] = {{Key::Left, Key::A, {-1, 0}},
                  {Key::Right, Key::D, {1, 0}},
                  {Key::Up, Key::W, {0, 1}},
                  {Key::Down, Key::S, {0, -1}}};
    for (const auto& a : arrows) {
      const bool main = Take(in, a.key);
      const bool other = Take(in, a.alternative);
      if (main || other) Move(w, g, a.way);
    }
    const bool enter = Take(in, Key::Enter);
    const bool space = Take(in, Key::Space);
    if (enter || space) {
      if (Object* o = Focused(g)) RouterOf(w).Tap(w, *o);
    }
    // The tap may have hidden the group, or ended it with its scene.
    Object* still = top.get();
    FocusGroup* back = still && still->ActiveInHierarchy() ? still->Get<FocusGroup>() : nullptr;
    if (back && !back->onBack.empty() && Take(in, Key::Escape)) {
      const std::vector<std::string> calls = back->onBack;
      for (const std::string& call : calls) RunButtonCall(w, call);
    }
  }

  for (int k = 0; k < input::kKeyCount; ++k) {
    const Key key = static_cast<Key>(k);
    if (!in.KeyDown(key)) continue;
    // Looked up again for each key: the last key's tap may have changed what is shown.
    Object* top = nullptr;
    for (Object* o : Order(w).Now(w).buttons) {
      const Button* b = o->Get<Button>();
      if (b->interactable && HasKey(*b, key)) top = o;
    }
    if (!top) continue;
    in.SetKeyDown(key, false);
    RouterOf(w).Tap(w, *top);
  }
  // The groups shown now: a tap or a back action may have changed them.
  PlaceHighlights(w, Order(w).Now(w).focusGroups, hands_->keys);
}

void RouteKeys(World& w, input::InputState& input) {
  KeyRouter* router = w.system<KeyRouter>();
  if (!router) router = &w.AddSystem(std::make_unique<KeyRouter>());
  router->Route(w, input);
}

bool FocusShown(const World& w) {
  const KeyRouter* router = w.system<KeyRouter>();
  return router && router->KeysInUse();
}

bool PadShown(const World& w) {
  const KeyRouter* router = w.system<KeyRouter>();
  return router && router->KeysInUse() && router->PadInUse();
}

KeysOrTouch* HandsOf(World& w) {
  KeyRouter* router = w.system<KeyRouter>();
  return router ? &router->hands() : nullptr;
}

void PlaceFocusHighlights(World& w) {
  PlaceHighlights(w, DrawOrderOf(w).focusGroups, FocusShown(w));
}

}  // namespace engine::ui
