/*
 * Start looks up the progress holder, picks the ad unit and makes the first request; OnLoaded
 * stores the answer and hooks the events that request the next one. Showing is driven from
 * outside, through Call or ShowRewardedAd, and the reward comes back through a callback that loads
 * a level's scene. Callbacks that outlive the owner are dropped by testing its handle first.
 */
#include "ads/RewardedAdManager.h"

#include <iomanip>
#include <sstream>

#include "engine/core/Kinds.h"
#include "engine/core/Object.h"
#include "engine/core/Platform.h"
#include "engine/core/Services.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "flow/SaveData.h"

FP_REGISTER_KIND(game::RewardedAdManager)

namespace game {

using engine::ads::AdError;
using engine::ads::Reward;
using engine::ads::RewardedAd;

// Fifteen significant digits hide the binary rounding of a double, so 0.1 does not print as
// 0.10000000000000001, while the stream's default of six would turn 1234567 into 1.23457e+06.
std::string FormatRewardAmount(double amount) {
  std::ostringstream out;
  out << std::setprecision(15) << amount;
  return out.str();
}

void RewardedAdManager::Write(const std::string& line) {
  if (services().log) services().log->Write(line);
}

void RewardedAdManager::Start() {
  save = world().FindOfKind<SaveManager>();
  if (_adUnitId.empty() && services().settings) _adUnitId = services().settings->rewardedAdUnit;
  if (engine::ads::AdService* ads = services().ads) ads->Initialize([] {});
  LoadRewardedAd();
}

// The result tells the caller whether the operation was known here, not whether an advertisement
// was shown.
bool RewardedAdManager::Call(const std::string& op) {
  if (op != "ShowRewardedAd") return false;
  ShowRewardedAd();
  return true;
}

void RewardedAdManager::LoadRewardedAd() {
  if (rewardedAd) {
    rewardedAd->Destroy();
    rewardedAd.reset();
  }
  Write("Loading the rewarded ad.");
  engine::ads::AdService* ads = services().ads;
  if (!ads) return;
  // The answer may come after this scene is gone: it is dropped then.
  const engine::ObjectHandle alive = engine::OwnerHandle(*this);
  ads->LoadRewarded(_adUnitId, ads->BuildRequest(),
                    [this, alive](std::shared_ptr<RewardedAd> ad, std::optional<AdError> error) {
                      if (alive) OnLoaded(std::move(ad), error);
                    });
}

void RewardedAdManager::OnLoaded(std::shared_ptr<RewardedAd> ad,
                                 const std::optional<AdError>& error) {
  // An answer with neither an advertisement nor an error is also a failure, logged with an empty
  // reason. No new request follows.
  if (!ad || error) {
    Write("Rewarded ad failed to load an ad with error : " + (error ? error->ToString() : ""));
    return;
  }
  Write("Rewarded ad loaded with response : " + ad->ResponseInfo());
  rewardedAd = std::move(ad);
  RegisterReloadHandler(*rewardedAd);
}

void RewardedAdManager::RegisterReloadHandler(RewardedAd& ad) {
  const engine::ObjectHandle alive = engine::OwnerHandle(*this);
  ad.OnClosed([this, alive] {
    if (!alive) return;
    Write("Rewarded Ad full screen content closed.");
    LoadRewardedAd();
  });
  ad.OnFailedToOpen([this, alive](const AdError& error) {
    if (!alive) return;
    Write("Rewarded ad failed to open full screen content with error : " + error.ToString());
    LoadRewardedAd();
  });
}

void RewardedAdManager::ShowRewardedAd() {
  // A press before the advertisement has loaded, or while it cannot be shown, does nothing.
  if (!rewardedAd || !rewardedAd->CanShow()) return;
  const engine::ObjectHandle alive = engine::OwnerHandle(*this);
  rewardedAd->Show([this, alive](const Reward& reward) {
    if (alive) OnRewarded(reward);
  });
}

void RewardedAdManager::OnRewarded(const Reward& reward) {
  // After a game over the stored level is still the one that was lost. Without a record the
  // holder's own number stands in.
  const std::optional<GameData> record = SaveData::LoadGame(services());
  // The stored record wins over the holder, and 1 is the last resort: a record at level 4 loads
  // scene "4" even if the holder says 5.
  const int32_t levelNo = record ? record->levelNo : (save ? save->levelNo : 1);
  if (services().scenes) services().scenes->LoadScene(std::to_string(levelNo));
  Write("Rewarded ad rewarded the user. Type: " + reward.type +
        ", amount: " + FormatRewardAmount(reward.amount) + ".");
}

}  // namespace game
