#pragma once
// The order the interface is drawn in, which is also the order touches look through it from the
// back: root canvases by sorting order (creation order on ties), each tree depth first with
// parents before their children. Inactive objects and everything below them are left out.
//
// Kept from frame to frame: the order is gathered again only when the scene's objects change
// (World::StructureVersion) or a shown root canvas's sorting order does. The lists stay as they
// are until the next look after such a change, so code that changes the scene while going
// through one must look again before it goes on.
#include <cstdint>
#include <vector>

#include "engine/core/World.h"

namespace engine {
class Object;
}  // namespace engine

namespace engine::ui {

class Canvas;

struct DrawOrder {
  std::vector<Object*> objects;      // every shown object of the interface
  std::vector<Object*> buttons;      // those with a Button
  std::vector<Object*> focusGroups;  // those with a FocusGroup: the last is on top
  // Counts the gatherings: the same number, the same lists.
  uint64_t generation = 0;
};

class CanvasOrder : public WorldSystem {
 public:
  // The world's CanvasOrder, added on first use.
  static CanvasOrder& Of(World& w);
  const DrawOrder& Now(const World& w);

 private:
  bool RootsKeptTheirOrder() const;
  void Gather(const World& w);

  bool gathered_ = false;
  uint64_t version_ = 0;
  struct Root {
    const Canvas* canvas;
    int32_t sortingOrder;
  };
  std::vector<Root> roots_;
  DrawOrder order_;
};

inline const DrawOrder& DrawOrderOf(World& w) {
  return CanvasOrder::Of(w).Now(w);
}

}  // namespace engine::ui
