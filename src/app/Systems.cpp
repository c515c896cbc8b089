#include "app/Systems.h"

#include "engine/core/Engine.h"
#include "engine/input/InputState.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/render/DrawList.h"

namespace app {

void InstallSystems(engine::Engine& e) {
  e.systems().sceneCreated = [](engine::World& w) { engine::physics::InstallPhysics(w); };
  e.systems().physicsStep = [](engine::World& w, float dt) { engine::physics::StepPhysics(w, dt); };
}

void BeforeFrame(engine::Engine&, const engine::input::InputState&) {}

void AfterFrame(engine::Engine&) {}

engine::render::DrawList BuildFrame(engine::Engine&, const engine::render::SpriteLibrary&) {
  return {};
}

}  // namespace app
