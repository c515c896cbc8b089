#pragma once
// An anchored rectangle of the on-screen interface, in units of the interface canvas (scaled with
// the world: 1080 high and as wide as the screen's shape makes it on a screen wider than 16:9,
// 1920 wide and taller on a narrower one; y up). Anchors are fractions of the parent rectangle
// (the whole canvas at the top), so a rectangle anchored to a side stays at that side on any
// screen; the pivot is a fraction of this rectangle; the anchored position places the pivot
// relative to the anchors. Anchors on the world are fractions of the place the world's view is
// drawn in instead: the HUD kept on the play field, inside its walls, on any screen.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::ui {

class RectTransform : public Component {
  FP_KIND(RectTransform)
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};  // the size when both anchors coincide
  enum class AnchorsOn { Parent, World };
  AnchorsOn anchorsOn = AnchorsOn::Parent;

  void Fields(FieldVisitor& v) override {
    v("anchorMin", anchorMin);
    v("anchorMax", anchorMax);
    v("pivot", pivot);
    v("anchoredPosition", anchoredPosition);
    v("sizeDelta", sizeDelta);
    v.Enum("anchorsOn", anchorsOn, {"Parent", "World"});
  }

  void SetSize(Vec2 size) { sizeDelta = size; }
  // The rectangle on the canvas, resolved through the parents' rectangles.
  Rect CanvasRect(Vec2 canvasSize) const;
};

}  // namespace engine::ui
