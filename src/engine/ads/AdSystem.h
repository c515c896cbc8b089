#pragma once
// The advertising pieces of one run, put together: the local service, the hand-over queue and the
// game-side service that behaviours reach through Services::ads. The app and the tests build one,
// install it on the engine, and let it see each frame's input while an advertisement is up.
#include <string>

#include "engine/ads/AdDispatch.h"
#include "engine/ads/AdOverlay.h"
#include "engine/ads/GameThreadAdService.h"
#include "engine/ads/LocalAdConfig.h"
#include "engine/ads/LocalAdService.h"

namespace engine {
class Engine;
class KeyValueStore;
class Log;
struct ProjectSettings;
namespace input {
class InputState;
}
namespace ui {
struct KeysOrTouch;
}
}  // namespace engine

namespace engine::ads {

class AdSystem {
 public:
  // Checks the two ad unit ids of the settings: when either is malformed, writes one line naming
  // it to `log` (which may be null) and turns advertising off, so that every load fails.
  AdSystem(const ProjectSettings& settings, Log* log, const KeyValueStore* store,
           LocalAdConfig config = {});

  // The service for Services::ads.
  AdService& service() { return gameSide_; }
  LocalAdService& local() { return local_; }
  AdDispatch& dispatch() { return dispatch_; }
  AdOverlay Overlay() const { return local_.Overlay(); }

  // At the start of every frame of `e`: the service's clock moves to the frame's real time, its
  // due answers come in, and the handlers they carry run on the game thread. While an
  // advertisement is up, `e` is suspended: game time and sound hold, scene loads wait.
  void Install(Engine& e);

  // While an advertisement is up it covers the game: the close (the `adclose` input, Escape, Enter
  // or Space, or a touch that begins on the close button, placed on the canvas of the installed
  // engine's display) closes it, and the game gets none of the frame's input but fingers lifting.
  // `hands` (may be null) is how the player works the game: while its focus is hidden, a key only
  // shows the close button's focus, as on the scenes' own panels.
  void HandleInput(input::InputState& in, ui::KeysOrTouch* hands = nullptr);

 private:
  AdDispatch dispatch_;
  LocalAdService local_;
  GameThreadAdService gameSide_;
  Engine* engine_ = nullptr;  // the engine installed on, for its display
};

// The text of the one log line for malformed ad unit ids; empty when both are well formed.
std::string CheckAdUnitIds(const ProjectSettings& settings);

}  // namespace engine::ads
