/*
 * Looks up four children by index at start and overwrites only their anchored positions; a missing
 * child or RectTransform is skipped, because RectOf yields null and MoveTo ignores it.
 */
#include "presentation/ButtonRectAdjuster.h"

#include "engine/core/Kinds.h"
#include "engine/core/Object.h"

FP_REGISTER_KIND(game::ButtonRectAdjuster)

namespace game {

namespace {

engine::ui::RectTransform* RectOf(engine::Object* o) {
  return o ? o->Get<engine::ui::RectTransform>() : nullptr;
}

void MoveTo(const engine::Ref<engine::ui::RectTransform>& r, engine::Vec2 position) {
  if (r) r->anchoredPosition = position;
}

}  // namespace

void ButtonRectAdjuster::Start() {
  engine::Object& o = object();
  // The indices follow the child order in the scene, so reordering the children would move the
  // wrong buttons.
  leftDir = RectOf(o.Child(2));
  rightDir = RectOf(o.Child(3));
  jump = RectOf(o.Child(4));
  hit = RectOf(o.Child(5));
  MoveTo(leftDir, {84.34998f, 187.01f});
  MoveTo(rightDir, {309.0f, 187.01f});
  MoveTo(jump, {-111.81f, 187.01f});
  MoveTo(hit, {-317.2f, 187.01f});
}

}  // namespace game
