#pragma once
// Our own advertising service for the desktop and headless builds. It answers loads on a worker
// thread after the configured delay and calls every handler from that thread, as a real service
// would (a web build without threads runs the same jobs in the same order inside Advance). Its
// clock is the game's real-time clock, moved on by Advance() once per frame; Advance returns only
// when the worker has answered everything due by then, so a run with the same input gives the same
// answers on the same frames. A shown advertisement is an overlay (see AdOverlay) that stays up
// until CloseShown().
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/ads/AdOverlay.h"
#include "engine/ads/AdService.h"
#include "engine/ads/LocalAdConfig.h"

// A web build has threads only with the page served cross-origin isolated, which plain hosting is
// not; it is built without them.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define FP_AD_WORKER 0
#else
#define FP_AD_WORKER 1
#endif

namespace engine::ads {

class LocalAdService : public AdService {
 public:
  struct RequestRecord {
    AdKind kind = AdKind::Interstitial;
    std::string unitId;
    bool nonPersonalized = true;
  };

  explicit LocalAdService(LocalAdConfig config = {});
  ~LocalAdService() override;
  LocalAdService(const LocalAdService&) = delete;
  LocalAdService& operator=(const LocalAdService&) = delete;

  // Every later load fails with this reason.
  void Disable(std::string reason);
  bool disabled() const;

  // Game thread: the clock is now `seconds` of real time; runs what is due on the worker and
  // waits for it. The clock never goes back.
  void Advance(double seconds);
  AdOverlay Overlay() const;
  // The player closed the advertisement on screen: a rewarded one watched for long enough pays
  // its reward first; then the closed handler. Nothing happens when no advertisement is up.
  void CloseShown();
  // Every load asked for, in order.
  std::vector<RequestRecord> Requests() const;

  void Initialize(std::function<void()> onComplete) override;
  AdRequest BuildRequest() override { return AdRequest{}; }
  void LoadInterstitial(const std::string& unitId, const AdRequest& request,
                        InterstitialLoadHandler onLoaded) override;
  void LoadRewarded(const std::string& unitId, const AdRequest& request,
                    RewardedLoadHandler onLoaded) override;

  struct Core;
  struct AdState;

 private:
  std::shared_ptr<Core> core_;
#if FP_AD_WORKER
  std::thread worker_;
#endif
};

}  // namespace engine::ads
