#pragma once
// The per-scene systems the app plugs into the frame loop: physics, animation, touch routing and
// the drawing of each frame.
namespace engine {
class Engine;
namespace ads {
class AdSystem;
}
namespace input {
class InputState;
}
namespace render {
class SpriteLibrary;
struct DrawList;
}  // namespace render
}  // namespace engine

namespace app {

void InstallSystems(engine::Engine& e);
// The advertisement on screen, if any, takes its share of the frame's input first; its focus is
// shown as the scenes' are.
void AdInput(engine::ads::AdSystem& ads, engine::Engine& e, engine::input::InputState& input);
// Work of one frame that comes before the engine's frame: touches reach the buttons, then keys
// reach the interface, which takes the keys it used out of `input`.
void BeforeFrame(engine::Engine& e, engine::input::InputState& input);
// Work after the engine's frame (animators advance).
void AfterFrame(engine::Engine& e);
// What the screen shows now.
engine::render::DrawList BuildFrame(engine::Engine& e,
                                    const engine::render::SpriteLibrary& sprites);
// The same into `list`, which keeps its room from one frame to the next (a window's loop).
void BuildFrame(engine::Engine& e, const engine::render::SpriteLibrary& sprites,
                engine::render::DrawList& list);
// Real seconds until the game changes of itself, where it can tell: what it shows changes then
// only through input, a timed sequence or the drifting scenery's next move. That is while it
// stands still (time scale 0: paused, or under an advertisement) or has no bodies for the physics
// to move (the menu); 0 otherwise. Infinity when nothing waits on a clock that moves.
double SecondsToOwnChange(engine::Engine& e);
// Real seconds until the drifting scenery (clouds, snow) next moves; infinity while none drifts.
// What a window draws then is a change it could foresee.
double SecondsToDriftMove(engine::Engine& e);

}  // namespace app
