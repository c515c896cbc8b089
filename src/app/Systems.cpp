#include "app/Systems.h"

#include "engine/core/Engine.h"
#include "engine/input/InputState.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/render/DrawList.h"
#include "engine/render/Presentation.h"
#include "engine/ui/ButtonRouter.h"

namespace app {

void InstallSystems(engine::Engine& e) {
  e.systems().sceneCreated = [](engine::World& w) { engine::physics::InstallPhysics(w); };
  e.systems().physicsStep = [](engine::World& w, float dt) { engine::physics::StepPhysics(w, dt); };
}

void BeforeFrame(engine::Engine& e, const engine::input::InputState& input) {
  if (e.hasWorld()) engine::ui::RouteTouches(e.world(), input);
}

void AfterFrame(engine::Engine& e) {
  if (e.hasWorld()) engine::render::AdvanceAnimators(e.world(), e.time().deltaTime());
}

engine::render::DrawList BuildFrame(engine::Engine& e,
                                    const engine::render::SpriteLibrary& sprites) {
  if (!e.hasWorld()) return {};
  return engine::render::BuildDrawList(e.world(), sprites, e.time().time());
}

}  // namespace app
