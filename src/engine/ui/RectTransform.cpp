#include "engine/ui/RectTransform.h"

#include "engine/core/Display.h"
#include "engine/core/Kinds.h"
#include "engine/core/Object.h"
#include "engine/core/Services.h"
#include "engine/render/ScreenLayout.h"
#include "engine/ui/Widgets.h"

namespace engine::ui {

Rect RectTransform::CanvasRect(Vec2 canvasSize) const {
  const Rect whole{0, 0, canvasSize.x, canvasSize.y};
  // The canvas's own object spans the whole canvas whatever its rectangle says.
  if (object().Get<Canvas>()) return whole;
  const Object* parent = object().parent();
  const RectTransform* parentRect = parent ? parent->Get<RectTransform>() : nullptr;
  Rect outer = parentRect ? parentRect->CanvasRect(canvasSize) : whole;
  if (anchorsOn == AnchorsOn::World) {
    // Without a display the canvas is the output, at one pixel a unit.
    const Display* display = services().display;
    outer = render::WorldOnCanvas(display ? display->outputSize : canvasSize, canvasSize);
  }

  const Vec2 lo{outer.x + anchorMin.x * outer.w, outer.y + anchorMin.y * outer.h};
  const Vec2 hi{outer.x + anchorMax.x * outer.w, outer.y + anchorMax.y * outer.h};
  const Vec2 size{hi.x - lo.x + sizeDelta.x, hi.y - lo.y + sizeDelta.y};
  // The anchored position is measured from the point between the anchors that the pivot marks.
  const Vec2 reference{lo.x + (hi.x - lo.x) * pivot.x, lo.y + (hi.y - lo.y) * pivot.y};
  const Vec2 pivotAt = reference + anchoredPosition;
  return {pivotAt.x - pivot.x * size.x, pivotAt.y - pivot.y * size.y, size.x, size.y};
}

}  // namespace engine::ui

FP_REGISTER_KIND(engine::ui::RectTransform)
