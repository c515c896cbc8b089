#include "engine/ui/CanvasOrder.h"

#include <algorithm>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/Widgets.h"

namespace engine::ui {

namespace {

bool InsideAnotherCanvas(const Object& o) {
  for (const Object* p = o.parent(); p; p = p->parent())
    if (p->Get<Canvas>()) return true;
  return false;
}

void Walk(Object& o, const std::function<void(Object&)>& fn) {
  if (o.destroyed() || !o.activeSelf()) return;
  fn(o);
  // By index: a visit may not change the tree, but if it does, no stale iterator is followed
  // (objects stay in memory until the frame ends).
  for (size_t i = 0; i < o.children().size(); ++i) Walk(*o.children()[i], fn);
}

}  // namespace

void ForEachInDrawOrder(const World& w, const std::function<void(Object&)>& fn) {
  std::vector<Object*> roots;
  for (Object* o : w.objects()) {
    if (o->destroyed() || !o->Get<Canvas>() || InsideAnotherCanvas(*o)) continue;
    if (!o->ActiveInHierarchy()) continue;
    roots.push_back(o);
  }
  std::stable_sort(roots.begin(), roots.end(), [](const Object* a, const Object* b) {
    return a->Get<Canvas>()->sortingOrder < b->Get<Canvas>()->sortingOrder;
  });
  for (Object* r : roots) Walk(*r, fn);
}

}  // namespace engine::ui
