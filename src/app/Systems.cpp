#include "app/Systems.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "engine/ads/AdSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/KindList.h"
#include "engine/input/InputState.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/render/DrawList.h"
#include "engine/render/Presentation.h"
#include "engine/ui/ButtonRouter.h"
#include "engine/ui/KeyRouter.h"
#include "presentation/CanvasManager.h"
#include "presentation/Drift.h"

namespace app {

void InstallSystems(engine::Engine& e) {
  // How the player works the game outlives each scene's routers.
  auto hands = std::make_shared<engine::ui::KeysOrTouch>();
  e.systems().sceneCreated = [hands](engine::World& w) {
    engine::physics::InstallPhysics(w);
    w.AddSystem(std::make_unique<engine::ui::KeyRouter>(hands));
  };
  e.systems().physicsStep = [](engine::World& w, float dt) { engine::physics::StepPhysics(w, dt); };
}

void AdInput(engine::ads::AdSystem& ads, engine::Engine& e, engine::input::InputState& input) {
  ads.HandleInput(input, e.hasWorld() ? engine::ui::HandsOf(e.world()) : nullptr);
}

namespace {

// Losing the focus, or going to the background, opens the game's own pause where the game may
// pause, and the player resumes it. Where it may not (the last try, a won level, the menu, the
// tally), the game is held while it is away and goes on as it was when it comes back.
void FollowFocus(engine::Engine& e, const engine::input::InputState& input) {
  if (input.focusLost || input.willEnterBackground) {
    game::CanvasManager* hud = e.world().FindOfKind<game::CanvasManager>();
    if (hud && !hud->paused) hud->Pause();
    if (!hud || !hud->paused) e.SetInBackground(true);
  }
  if (input.focusGained || input.didEnterForeground) e.SetInBackground(false);
}

}  // namespace

void BeforeFrame(engine::Engine& e, engine::input::InputState& input) {
  if (!e.hasWorld()) return;
  FollowFocus(e, input);
  engine::ui::RouteTouches(e.world(), input);
  engine::ui::RouteKeys(e.world(), input);
}

void AfterFrame(engine::Engine& e) {
  if (e.hasWorld()) engine::render::AdvanceAnimators(e.world(), e.time().deltaTime());
}

engine::render::DrawList BuildFrame(engine::Engine& e,
                                    const engine::render::SpriteLibrary& sprites) {
  engine::render::DrawList list;
  BuildFrame(e, sprites, list);
  return list;
}

void BuildFrame(engine::Engine& e, const engine::render::SpriteLibrary& sprites,
                engine::render::DrawList& list) {
  if (!e.hasWorld()) {
    list = {};
    return;
  }
  engine::ui::PlaceFocusHighlights(e.world());
  engine::render::BuildDrawList(e.world(), sprites, e.time().time(), list);
}

double SecondsToOwnChange(engine::Engine& e) {
  if (!e.hasWorld()) return 0;
  const double scale = e.time().timeScale();
  const auto* physics = e.world().system<engine::physics::PhysicsScene>();
  if (scale > 0 && physics && physics->HasBodies()) return 0;
  return std::min(e.world().scheduler().RealSecondsToNextWake(scale), SecondsToDriftMove(e));
}

double SecondsToDriftMove(engine::Engine& e) {
  double soonest = std::numeric_limits<double>::infinity();
  const double scale = e.hasWorld() ? e.time().timeScale() : 0;
  if (!(scale > 0)) return soonest;
  for (game::Drift* d : engine::KindList<game::Drift>::Of(e.world()))
    if (d->object().ActiveInHierarchy())
      soonest = std::min(soonest, d->SecondsToNextMove() / scale);
  return soonest;
}

}  // namespace app
