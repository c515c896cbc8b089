#include "engine/ads/AdSystem.h"

#include <algorithm>
#include <utility>

#include "engine/ads/AdUnitId.h"
#include "engine/core/Display.h"
#include "engine/core/Engine.h"
#include "engine/core/Settings.h"
#include "engine/input/InputState.h"
#include "engine/platform/Log.h"
#include "engine/ui/KeyRouter.h"

namespace engine::ads {

std::string CheckAdUnitIds(const ProjectSettings& settings) {
  std::string bad;
  auto check = [&bad](const char* which, const std::string& id) {
    if (IsWellFormedAdUnitId(id)) return;
    // With both ids bad the text reads: the interstitial ad unit id "x" and the rewarded ad unit
    // id "y".
    bad += std::string(bad.empty() ? "" : " and ") + "the " + which + " ad unit id \"" + id + "\"";
  };
  check("interstitial", settings.interstitialAdUnit);
  check("rewarded", settings.rewardedAdUnit);
  if (bad.empty()) return {};
  return "Ads are off: " + bad +
         " in settings.json must read ca-app-pub- then 16 digits, / and 10 digits.";
}

// gameSide_ refers to both other members, and the class declares dispatch_ before local_ so that
// the queue is destroyed last: local_ joins its worker first, and that worker may still be
// posting.
AdSystem::AdSystem(const ProjectSettings& settings, Log* log, const KeyValueStore* store,
                   LocalAdConfig config)
    : local_(std::move(config)), gameSide_(local_, dispatch_, store) {
  const std::string problem = CheckAdUnitIds(settings);
  if (problem.empty()) return;
  if (log) log->Write(problem);
  local_.Disable("Ads are off: the ad unit ids in the settings are malformed.");
}

void AdSystem::Install(Engine& e) {
  engine_ = &e;
  // The hook that was there is kept and runs first. The new one captures this object, which must
  // therefore outlive the engine's use of it.
  auto previous = std::move(e.systems().beforeFrame);
  Engine* engine = &e;
  e.systems().beforeFrame = [this, engine, previous](World& w) {
    if (previous) previous(w);
    local_.Advance(engine->time().realtime());
    dispatch_.Drain();
  };
  // An advertisement on screen covers the game: it stands as a phone's app does (Engine).
  e.systems().covering = [this] { return local_.Overlay().active; };
}

void AdSystem::HandleInput(input::InputState& in, ui::KeysOrTouch* hands) {
  if (!local_.Overlay().active) return;
  // The close button is the overlay's one button and so has the focus: Enter, Space and a
  // gamepad's A press it, Escape (the back key) goes back from it, once the focus is shown.
  bool close = in.KeyDown(input::Key::Escape) || in.KeyDown(input::Key::Enter) ||
               in.KeyDown(input::Key::Space);
  if (hands) {
    const bool focusWasHidden = !hands->keys;
    ui::NoticeHands(in, *hands);
    if (focusWasHidden && hands->keys) close = false;
  }
  close = close || in.adClose;
  const Rect closeButton =
      AdCloseButton(CanvasSizeOf(engine_ ? engine_->services().display : nullptr));
  for (const input::Touch& t : in.touches)
    if (t.phase == input::Phase::Began && closeButton.Contains(t.canvasPos)) close = true;
  in.touches.erase(
      std::remove_if(in.touches.begin(), in.touches.end(),
                     [](const input::Touch& t) { return t.phase != input::Phase::Ended; }),
      in.touches.end());
  in.keysDown.reset();
  in.keysHeld.reset();
  in.horizontal = 0;
  in.vertical = 0;
  in.adClose = false;
  if (close) local_.CloseShown();
}

}  // namespace engine::ads
