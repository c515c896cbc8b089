/*
 * Wraps the inner advertising service so that its answers reach the game through the dispatch
 * queue. Calls go straight in on the caller's thread; handlers come back as work posted to the
 * queue and run at a drain. A loaded advertisement is wrapped too, so its closed, failed and
 * earned handlers take the same way. The queue must outlive the inner service's last handler call.
 */
#include "engine/ads/GameThreadAdService.h"

#include <utility>

#include "engine/platform/KeyValueStore.h"

namespace engine::ads {

namespace {

// The handlers a behaviour attaches run on the game thread; the inner advertisement calls them
// from wherever it likes.
template <class Base>
class HandedOver : public Base {
 public:
  HandedOver(std::shared_ptr<Base> inner, AdDispatch& dispatch)
      : inner_(std::move(inner)), dispatch_(dispatch) {}

  bool CanShow() const override { return inner_->CanShow(); }
  void Destroy() override { inner_->Destroy(); }
  std::string ResponseInfo() const override { return inner_->ResponseInfo(); }
  void OnClosed(std::function<void()> handler) override {
    // The handler captures the queue and not this wrapper, so it still works when the game has let
    // the wrapper go.
    AdDispatch* d = &dispatch_;
    inner_->OnClosed([d, handler = std::move(handler)] {
      if (handler) d->Post(handler);
    });
  }
  void OnFailedToOpen(std::function<void(const AdError&)> handler) override {
    AdDispatch* d = &dispatch_;
    inner_->OnFailedToOpen([d, handler = std::move(handler)](const AdError& error) {
      // The error is copied into the posted work, since the reference may be gone by the time of
      // the drain.
      if (handler) d->Post([handler, error] { handler(error); });
    });
  }

 protected:
  std::shared_ptr<Base> inner_;
  AdDispatch& dispatch_;
};

class HandedOverInterstitial : public HandedOver<InterstitialAd> {
 public:
  using HandedOver::HandedOver;
  void Show() override { inner_->Show(); }
};

class HandedOverRewarded : public HandedOver<RewardedAd> {
 public:
  using HandedOver::HandedOver;
  void Show(std::function<void(const Reward&)> onEarned) override {
    AdDispatch* d = &dispatch_;
    inner_->Show([d, onEarned = std::move(onEarned)](const Reward& reward) {
      if (onEarned) d->Post([onEarned, reward] { onEarned(reward); });
    });
  }
};

// Makes the load handler given to the inner service: Ad is the interface it delivers, Wrapper the
// class the game receives in its place.
template <class Wrapper, class Ad, class Handler>
auto HandOverLoad(AdDispatch& dispatch, Handler onLoaded) {
  AdDispatch* d = &dispatch;
  return [d, onLoaded = std::move(onLoaded)](std::shared_ptr<Ad> ad, std::optional<AdError> error) {
    if (!onLoaded) return;
    // Stays null when the load gave no advertisement, so the game's handler can tell failure by
    // the pointer as well as by the error.
    std::shared_ptr<Ad> wrapped;
    if (ad) wrapped = std::make_shared<Wrapper>(std::move(ad), *d);
    d->Post([onLoaded, wrapped, error] { onLoaded(wrapped, error); });
  };
}

// The first "adNo" entry decides: integer 0 gives true, integer 1 or a value of another kind gives
// false, as does a missing store.
bool AcceptedPersonalisedAds(const KeyValueStore* store) {
  if (!store) return false;
  // Only the integer 0 is an acceptance: an absent key or any other value is not.
  for (const StoreEntry& e : store->Keys())
    if (e.key == "adNo") return e.value.kind == StoreValue::Kind::Int && e.value.intValue == 0;
  return false;
}

}  // namespace

void GameThreadAdService::Initialize(std::function<void()> onComplete) {
  AdDispatch* d = &dispatch_;
  inner_.Initialize([d, onComplete = std::move(onComplete)] {
    if (onComplete) d->Post(onComplete);
  });
}

AdRequest GameThreadAdService::BuildRequest() {
  AdRequest request = inner_.BuildRequest();
  // Replaces whatever the inner service chose. The store is read at each build, so a changed
  // answer counts from the next request built, not for one already made.
  request.nonPersonalized = !AcceptedPersonalisedAds(store_);
  return request;
}

void GameThreadAdService::LoadInterstitial(const std::string& unitId, const AdRequest& request,
                                           InterstitialLoadHandler onLoaded) {
  inner_.LoadInterstitial(
      unitId, request,
      HandOverLoad<HandedOverInterstitial, InterstitialAd>(dispatch_, std::move(onLoaded)));
}

void GameThreadAdService::LoadRewarded(const std::string& unitId, const AdRequest& request,
                                       RewardedLoadHandler onLoaded) {
  inner_.LoadRewarded(unitId, request,
                      HandOverLoad<HandedOverRewarded, RewardedAd>(dispatch_, std::move(onLoaded)));
}

}  // namespace engine::ads
