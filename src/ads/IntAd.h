#pragma once
// The interstitial manager of a level: keeps one interstitial advertisement loaded and shows it a
// second of game time after the level is won or lost, at most once per scene.
#include <memory>
#include <optional>
#include <string>

#include "engine/ads/AdService.h"
#include "engine/core/Behaviour.h"

namespace game {

class IntAd : public engine::Behaviour {
  FP_KIND(IntAd)
 public:
  // The interstitial ad unit; left empty in the scene, it is taken from the settings.
  std::string _adUnitId;
  // The advertisement ready to show (run time only).
  std::shared_ptr<engine::ads::InterstitialAd> interstitialAd;
  // This manager may still show its one advertisement.
  bool canShowAd = false;

  void Fields(engine::FieldVisitor& v) override {
    v("_adUnitId", _adUnitId);
    v("canShowAd", canShowAd);
  }
  void Start() override;
  void Update() override;

  void LoadInterstitialAd();
  void ShowAd();
  engine::Task ShowAdDelay();

 private:
  void OnLoaded(std::shared_ptr<engine::ads::InterstitialAd> ad,
                const std::optional<engine::ads::AdError>& error);
  void RegisterReloadHandler(engine::ads::InterstitialAd& ad);
  void Write(const std::string& line);
};

}  // namespace game
