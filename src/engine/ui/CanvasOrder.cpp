/*
 * Keeps one cached draw order per world. Now compares the stored structure version and root
 * sorting orders with the current ones and calls Gather only when something differs. Gather
 * collects the outermost active canvases, sorts them and has Walk append each tree to the lists.
 */
#include "engine/ui/CanvasOrder.h"

#include <algorithm>
#include <memory>

#include "engine/core/Object.h"
#include "engine/ui/Widgets.h"

namespace engine::ui {

namespace {

bool InsideAnotherCanvas(const Object& o) {
  for (const Object* p = o.parent(); p; p = p->parent())
    if (p->Get<Canvas>()) return true;
  return false;
}

void Walk(Object& o, DrawOrder& order) {
  if (o.destroyed() || !o.activeSelf()) return;
  order.objects.push_back(&o);
  if (o.Get<Button>()) order.buttons.push_back(&o);
  if (o.Get<FocusGroup>()) order.focusGroups.push_back(&o);
  for (Object* child : o.children()) Walk(*child, order);
}

}  // namespace

CanvasOrder& CanvasOrder::Of(World& w) {
  CanvasOrder* order = w.system<CanvasOrder>();
  return order ? *order : w.AddSystem(std::make_unique<CanvasOrder>());
}

const DrawOrder& CanvasOrder::Now(const World& w) {
  // The version is tested first, so the raw canvas pointers in roots_ are followed only while the
  // structure is unchanged.
  if (!gathered_ || version_ != w.StructureVersion() || !RootsKeptTheirOrder()) Gather(w);
  return order_;
}

// A canvas's sorting order is a field that may be set at any time, not a change of the objects.
bool CanvasOrder::RootsKeptTheirOrder() const {
  for (const Root& r : roots_)
    if (r.canvas->sortingOrder != r.sortingOrder) return false;
  return true;
}

void CanvasOrder::Gather(const World& w) {
  std::vector<Object*> roots;
  for (Object* o : w.objects()) {
    if (o->destroyed() || !o->Get<Canvas>() || InsideAnotherCanvas(*o)) continue;
    if (!o->ActiveInHierarchy()) continue;
    roots.push_back(o);
  }
  // Stable, so ties keep the order of w.objects(): sorting orders 1, 0, 1 come out as second,
  // first, third.
  std::stable_sort(roots.begin(), roots.end(), [](const Object* a, const Object* b) {
    return a->Get<Canvas>()->sortingOrder < b->Get<Canvas>()->sortingOrder;
  });
  roots_.clear();
  order_.objects.clear();
  order_.buttons.clear();
  order_.focusGroups.clear();
  for (Object* r : roots) {
    const Canvas* canvas = r->Get<Canvas>();
    roots_.push_back({canvas, canvas->sortingOrder});
    Walk(*r, order_);
  }
  gathered_ = true;
  version_ = w.StructureVersion();
  // The first gathering gives 1, so KeyRouter's initial shownGeneration_ of 0 differs from it.
  ++order_.generation;
}

}  // namespace engine::ui
