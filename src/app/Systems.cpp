#include "app/Systems.h"

#include "engine/core/Engine.h"
#include "engine/input/InputState.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/render/DrawList.h"
#include "engine/render/Presentation.h"
#include "engine/ui/ButtonRouter.h"
#include "engine/ui/KeyRouter.h"

namespace app {

void InstallSystems(engine::Engine& e) {
  e.systems().sceneCreated = [](engine::World& w) { engine::physics::InstallPhysics(w); };
  e.systems().physicsStep = [](engine::World& w, float dt) { engine::physics::StepPhysics(w, dt); };
}

void BeforeFrame(engine::Engine& e, engine::input::InputState& input) {
  if (!e.hasWorld()) return;
  engine::ui::RouteTouches(e.world(), input);
  engine::ui::RouteKeys(e.world(), input);
}

void AfterFrame(engine::Engine& e) {
  if (e.hasWorld()) engine::render::AdvanceAnimators(e.world(), e.time().deltaTime());
}

engine::render::DrawList BuildFrame(engine::Engine& e,
                                    const engine::render::SpriteLibrary& sprites) {
  if (!e.hasWorld()) return {};
  engine::ui::PlaceFocusHighlights(e.world());
  return engine::render::BuildDrawList(e.world(), sprites, e.time().time());
}

}  // namespace app
