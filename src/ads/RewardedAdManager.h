#pragma once
// The rewarded manager of the tally's game-over panel: keeps one rewarded advertisement loaded and
// shows it when the player asks; the reward is the lost level played again.
#include <memory>
#include <optional>
#include <string>

#include "engine/ads/AdService.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "flow/SaveManager.h"

namespace game {

class RewardedAdManager : public engine::Behaviour {
  FP_KIND(RewardedAdManager)
 public:
  // The scene's progress holder, looked up at start.
  engine::Ref<SaveManager> save;
  // The rewarded ad unit; left empty in the scene, it is taken from the settings.
  std::string _adUnitId;
  // The advertisement ready to show (run time only).
  std::shared_ptr<engine::ads::RewardedAd> rewardedAd;

  void Fields(engine::FieldVisitor& v) override {
    v("save", save);
    v("_adUnitId", _adUnitId);
  }
  void Start() override;
  bool Call(const std::string& op) override;

  void LoadRewardedAd();
  // Bound to the watch button of the game-over panel.
  void ShowRewardedAd();

 private:
  void OnLoaded(std::shared_ptr<engine::ads::RewardedAd> ad,
                const std::optional<engine::ads::AdError>& error);
  void RegisterReloadHandler(engine::ads::RewardedAd& ad);
  void OnRewarded(const engine::ads::Reward& reward);
  void Write(const std::string& line);
};

// A reward amount as the log shows it: 1, 2.5, 0.1.
std::string FormatRewardAmount(double amount);

}  // namespace game
