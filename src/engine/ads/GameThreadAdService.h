#pragma once
// The advertising service as the game's behaviours see it. It wraps the service that does the work
// and posts every handler call (initialised, loaded, closed, failed to open, reward earned) to the
// AdDispatch, so that behaviours only ever run on the game thread. It also builds the requests:
// every request asks for non-personalised advertisements unless the player has accepted
// personalised ones, that is unless the store holds the integer 0 under "adNo" when the request is
// built.
#include "engine/ads/AdDispatch.h"
#include "engine/ads/AdService.h"

namespace engine {
class KeyValueStore;
}

namespace engine::ads {

class GameThreadAdService : public AdService {
 public:
  // `store` may be null: then every request is non-personalised.
  GameThreadAdService(AdService& inner, AdDispatch& dispatch, const KeyValueStore* store)
      : inner_(inner), dispatch_(dispatch), store_(store) {}

  void Initialize(std::function<void()> onComplete) override;
  AdRequest BuildRequest() override;
  void LoadInterstitial(const std::string& unitId, const AdRequest& request,
                        InterstitialLoadHandler onLoaded) override;
  void LoadRewarded(const std::string& unitId, const AdRequest& request,
                    RewardedLoadHandler onLoaded) override;

 private:
  AdService& inner_;
  AdDispatch& dispatch_;
  const KeyValueStore* store_;
};

}  // namespace engine::ads
