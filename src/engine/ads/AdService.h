#pragma once
// The advertising service as the game uses it: initialise, build a request, load an interstitial
// or a rewarded advertisement, and then ask the loaded advertisement whether it can be shown, show
// it, destroy it and read its response information. Which thread calls the handlers is up to the
// implementation; the game reaches the service only through GameThreadAdService, which hands every
// call over to the game thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/ads/AdTypes.h"

namespace engine::ads {

// A loaded full-screen advertisement.
class FullScreenAd {
 public:
  virtual ~FullScreenAd() = default;
  virtual AdKind kind() const = 0;
  // True while the advertisement is loaded, not destroyed and not shown yet.
  virtual bool CanShow() const = 0;
  virtual void Destroy() = 0;
  // A description of the load that produced it; empty when there is none.
  virtual std::string ResponseInfo() const = 0;
  // The player closed the advertisement.
  virtual void OnClosed(std::function<void()> handler) = 0;
  // Show() was asked but the advertisement could not be put on screen.
  virtual void OnFailedToOpen(std::function<void(const AdError&)> handler) = 0;
};

class InterstitialAd : public FullScreenAd {
 public:
  AdKind kind() const override { return AdKind::Interstitial; }
  virtual void Show() = 0;
};

class RewardedAd : public FullScreenAd {
 public:
  AdKind kind() const override { return AdKind::Rewarded; }
  // `onEarned` is called once if the player watches long enough to earn the reward.
  virtual void Show(std::function<void(const Reward&)> onEarned) = 0;
};

// A load gives an advertisement or none, and an error or none.
using InterstitialLoadHandler =
    std::function<void(std::shared_ptr<InterstitialAd>, std::optional<AdError>)>;
using RewardedLoadHandler =
    std::function<void(std::shared_ptr<RewardedAd>, std::optional<AdError>)>;

class AdService {
 public:
  virtual ~AdService() = default;
  virtual void Initialize(std::function<void()> onComplete) = 0;
  virtual AdRequest BuildRequest() = 0;
  virtual void LoadInterstitial(const std::string& unitId, const AdRequest& request,
                                InterstitialLoadHandler onLoaded) = 0;
  virtual void LoadRewarded(const std::string& unitId, const AdRequest& request,
                            RewardedLoadHandler onLoaded) = 0;
};

}  // namespace engine::ads
