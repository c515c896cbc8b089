/*
 * A loop of requests and callbacks keeps the advertisement supplied: Start makes the first
 * request, OnLoaded stores the answer and hooks its events, and closing or failing to open makes
 * the next request. Apart from that loop, Update watches the state shared through Player and
 * starts the delayed show. The callbacks hold a handle to the owner and do nothing once it is
 * gone.
 */
#include "ads/IntAd.h"

#include "engine/core/Kinds.h"
#include "engine/core/Object.h"
#include "engine/core/Services.h"
#include "engine/core/Settings.h"
#include "engine/platform/Log.h"
#include "player/Player.h"

FP_REGISTER_KIND(game::IntAd)

namespace game {

using engine::ads::AdError;
using engine::ads::InterstitialAd;

void IntAd::Write(const std::string& line) {
  if (services().log) services().log->Write(line);
}

void IntAd::Start() {
  // Replaces whatever value Fields gave the flag.
  canShowAd = true;
  if (_adUnitId.empty() && services().settings) _adUnitId = services().settings->interstitialAdUnit;
  if (engine::ads::AdService* ads = services().ads) ads->Initialize([] {});
  LoadInterstitialAd();
}

void IntAd::Update() {
  // A life of 0 does not count as lost here; -1 does.
  if ((Player::life < 0 || Player::levelCleared) && canShowAd) {
    StartSequence(ShowAdDelay());
    // Cleared before the wait ends, since the condition can hold for many frames and each would
    // start another sequence.
    canShowAd = false;
  }
}

engine::Task IntAd::ShowAdDelay() {
  co_await engine::WaitGame(1.0f);
  ShowAd();
}

void IntAd::LoadInterstitialAd() {
  if (interstitialAd) {
    interstitialAd->Destroy();
    interstitialAd.reset();
  }
  Write("Loading the interstitial ad.");
  engine::ads::AdService* ads = services().ads;
  if (!ads) return;
  // The answer may come after this scene is gone: it is dropped then.
  const engine::ObjectHandle alive = engine::OwnerHandle(*this);
  ads->LoadInterstitial(
      _adUnitId, ads->BuildRequest(),
      [this, alive](std::shared_ptr<InterstitialAd> ad, std::optional<AdError> error) {
        if (alive) OnLoaded(std::move(ad), error);
      });
}

void IntAd::OnLoaded(std::shared_ptr<InterstitialAd> ad, const std::optional<AdError>& error) {
  // After a failed load the pointer stays empty and no new request is made from here.
  if (!ad || error) return;
  Write("Interstitial ad loaded with response : " + ad->ResponseInfo());
  interstitialAd = std::move(ad);
  RegisterReloadHandler(*interstitialAd);
}

void IntAd::RegisterReloadHandler(InterstitialAd& ad) {
  const engine::ObjectHandle alive = engine::OwnerHandle(*this);
  ad.OnClosed([this, alive] {
    if (!alive) return;
    Write("Interstitial Ad full screen content closed.");
    LoadInterstitialAd();
  });
  ad.OnFailedToOpen([this, alive](const AdError& error) {
    if (!alive) return;
    Write("Interstitial ad failed to open full screen content with error : " + error.ToString());
    LoadInterstitialAd();
  });
}

void IntAd::ShowAd() {
  // The load runs independently of the level, so the advertisement may not have arrived yet; then
  // only the log line is written.
  if (interstitialAd && interstitialAd->CanShow()) {
    Write("Showing interstitial ad.");
    interstitialAd->Show();
  } else {
    Write("Interstitial ad is not ready yet.");
  }
}

}  // namespace game
