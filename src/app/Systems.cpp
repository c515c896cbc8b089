#include "app/Systems.h"

#include "engine/core/Engine.h"
#include "engine/input/InputState.h"
#include "engine/render/DrawList.h"

namespace app {

void InstallSystems(engine::Engine&) {}

void BeforeFrame(engine::Engine&, const engine::input::InputState&) {}

void AfterFrame(engine::Engine&) {}

engine::render::DrawList BuildFrame(engine::Engine&, const engine::render::SpriteLibrary&) {
  return {};
}

}  // namespace app
