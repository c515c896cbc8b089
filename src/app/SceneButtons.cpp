#include "app/SceneButtons.h"

#include "engine/core/Display.h"
#include "engine/core/Object.h"
#include "engine/core/Services.h"
#include "engine/core/World.h"
#include "engine/ui/ButtonRouter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"

namespace app {

namespace {

nlohmann::ordered_json RectJson(const engine::Rect& r) {
  return {r.MinX(), r.MinY(), r.MaxX(), r.MaxY()};
}

}  // namespace

nlohmann::ordered_json SceneButtons(engine::World& w) {
  const engine::Vec2 canvas = engine::CanvasSizeOf(w.services().display);
  nlohmann::ordered_json buttons = nlohmann::ordered_json::array();
  for (engine::Object* o : w.objects()) {
    const auto* rect = o->Get<engine::ui::RectTransform>();
    if (!rect || !o->Get<engine::ui::Button>() || o->destroyed()) continue;
    buttons.push_back({{"path", o->Path()},
                       {"shown", o->ActiveInHierarchy()},
                       // Hidden by itself, not with a panel that is shut: not on this screen.
                       {"hidden", !o->activeSelf()},
                       {"picture", RectJson(rect->CanvasRect(canvas))},
                       {"touch", RectJson(engine::ui::TouchRect(w, *o))}});
  }
  return {{"canvas", {canvas.x, canvas.y}}, {"buttons", std::move(buttons)}};
}

}  // namespace app
