// The local advertising service and its hand-over to the game thread: answers come from the
// worker after the load delay, game-side handlers run only when the game thread drains the queue,
// requests carry the consent answer, and the command-line and settings forms are checked.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <thread>

#include "engine/ads/AdDispatch.h"
#include "engine/ads/AdSystem.h"
#include "engine/ads/AdUnitId.h"
#include "engine/ads/GameThreadAdService.h"
#include "engine/ads/LocalAdService.h"
#include "engine/core/Settings.h"
#include "engine/platform/Log.h"
#include "engine/platform/MemoryStore.h"

namespace engine::ads {
namespace {

// Has the 16 digits, slash and 10 digits that IsWellFormedAdUnitId asks for. A malformed id makes
// the load itself fail, so the tests that need an ad to show load this one.
const std::string kUnit = "ca-app-pub-0000000000000000/0000000001";

// Makes the same load twice, once on the local service directly and once through
// GameThreadAdService, and compares the threads on which the two handlers run.
TEST(LocalAdService, HandlersRunOnTheGameThreadOnlyWhenItDrains) {
  const std::thread::id game = std::this_thread::get_id();
  AdDispatch dispatch;
  LocalAdService local;
  MemoryStore store;
  GameThreadAdService service(local, dispatch, &store);

  // The raw service answers from its worker thread.
  std::optional<std::thread::id> rawThread;
  local.LoadInterstitial(kUnit, {}, [&](std::shared_ptr<InterstitialAd> ad, auto) {
    EXPECT_TRUE(ad);
    rawThread = std::this_thread::get_id();
  });

  std::shared_ptr<InterstitialAd> held;
  // Empty means the handler has not run yet, so these record both whether it ran and on which
  // thread.
  std::optional<std::thread::id> loadedOn, closedOn;
  service.LoadInterstitial(kUnit, service.BuildRequest(),
                           [&](std::shared_ptr<InterstitialAd> ad, std::optional<AdError> e) {
                             loadedOn = std::this_thread::get_id();
                             EXPECT_FALSE(e);
                             held = ad;
                           });
  // Advance takes the clock's absolute time, not a step. The default load delay is 0.5, so 0.49
  // falls just short of it and 0.5 reaches it.
  local.Advance(0.49);
  EXPECT_FALSE(rawThread);
  EXPECT_EQ(dispatch.Pending(), 0u);

  local.Advance(0.5);
  // Read straight after Advance with no wait here, so the test relies on Advance returning only
  // once the worker has answered.
  ASSERT_TRUE(rawThread);
  EXPECT_NE(*rawThread, game);
  // Answered, but nothing of the game's has run yet.
  EXPECT_FALSE(loadedOn);
  // Two loads were answered but one entry is queued: the direct handler bypasses the dispatch.
  EXPECT_EQ(dispatch.Pending(), 1u);
  EXPECT_EQ(dispatch.Drain(), 1u);
  ASSERT_TRUE(loadedOn);
  EXPECT_EQ(*loadedOn, game);
  ASSERT_TRUE(held);
  EXPECT_TRUE(held->CanShow());

  held->OnClosed([&] { closedOn = std::this_thread::get_id(); });
  held->Show();
  // An ad can be shown once; showing it uses it up.
  EXPECT_FALSE(held->CanShow());
  EXPECT_TRUE(local.Overlay().active);
  local.CloseShown();
  EXPECT_FALSE(local.Overlay().active);
  // The clock stays at 0.5, so a close needs no further delay, yet its handler is still held back
  // until the drain below.
  local.Advance(0.5);
  EXPECT_FALSE(closedOn);
  dispatch.Drain();
  ASSERT_TRUE(closedOn);
  EXPECT_EQ(*closedOn, game);
}

TEST(LocalAdService, RewardIsPaidOnlyAfterTheWatchingTimeThenClosed) {
  AdDispatch dispatch;
  LocalAdService local;
  GameThreadAdService service(local, dispatch, nullptr);
  // The two values sit on either side of the default 5 seconds of watching: 4.9 earns nothing, 5.0
  // earns the reward.
  for (double watched : {4.9, 5.0}) {
    std::shared_ptr<RewardedAd> ad;
    std::vector<std::string> events;
    // One service serves both rounds and its clock must not go back. The first round starts at 490
    // and ends at 495.4, before the second starts at 500.
    const double start = watched * 100;  // each round later than the last one ended
    local.Advance(start);
    service.LoadRewarded(kUnit, service.BuildRequest(),
                         [&](std::shared_ptr<RewardedAd> a, auto) { ad = a; });
    // The load was requested at start, so the default delay ends exactly here, and the ad is shown
    // at this time. Watching is therefore counted from start + 0.5.
    local.Advance(start + 0.5);
    dispatch.Drain();
    ASSERT_TRUE(ad);
    ad->OnClosed([&] { events.push_back("closed"); });
    ad->Show([&](const Reward& r) {
      events.push_back("reward " + r.type + " " + std::to_string(static_cast<int>(r.amount)));
    });
    local.Advance(start + 0.5 + watched);
    // Taken before CloseShown, while the overlay still describes the ad on screen.
    const AdOverlay overlay = local.Overlay();
    EXPECT_EQ(overlay.kind, AdKind::Rewarded);
    EXPECT_EQ(overlay.rewardEarned(), watched >= 5.0) << watched;
    local.CloseShown();
    local.Advance(start + 0.5 + watched);
    dispatch.Drain();
    // Both handlers append to the same list, so the comparison also fixes the order: the reward
    // comes before the close.
    const std::vector<std::string> expected =
        watched >= 5.0 ? std::vector<std::string>{"reward Reward 1", "closed"}
                       : std::vector<std::string>{"closed"};
    EXPECT_EQ(events, expected) << watched;
  }
}

// Covers both stages at which an ad can fail. A refused load hands over no ad and an error; a
// failed show follows a successful load and reports through OnFailedToOpen.
TEST(LocalAdService, FailuresComeAsErrorsThroughTheHandlers) {
  struct Case {
    LocalAdConfig config;
    std::string unit;
    bool loads;
    std::string error;  // of the load, or of the show when it loads
  } cases[] = {
      {{.failLoads = true}, kUnit, false, "No fill: the local ad service has no ad to give."},
      {{}, "ca-app-pub-1/2", false, "Invalid ad unit id \"ca-app-pub-1/2\"."},
      {{.failShows = true}, kUnit, true, "The ad could not be put on the screen."},
  };
  for (const Case& c : cases) {
    // Built anew for each case, so neither the failure settings nor the clock carry over, and
    // Advance(1) is past the load delay each time.
    AdDispatch dispatch;
    LocalAdService local(c.config);
    GameThreadAdService service(local, dispatch, nullptr);
    std::shared_ptr<InterstitialAd> ad;
    std::optional<AdError> loadError, showError;
    service.LoadInterstitial(c.unit, service.BuildRequest(),
                             [&](std::shared_ptr<InterstitialAd> a, std::optional<AdError> e) {
                               ad = a;
                               loadError = e;
                             });
    local.Advance(1);
    dispatch.Drain();
    EXPECT_EQ(bool(ad), c.loads) << c.unit;
    if (!c.loads) {
      ASSERT_TRUE(loadError);
      EXPECT_EQ(loadError->ToString(), c.error);
      // There is no ad to show after a failed load, so the steps below would dereference null.
      continue;
    }
    ad->OnFailedToOpen([&](const AdError& e) { showError = e; });
    ad->Show();
    EXPECT_FALSE(local.Overlay().active);
    // A failed show is not reported inside Show: like a load's answer, it reaches the game's
    // handler through the queue.
    local.Advance(1);
    dispatch.Drain();
    ASSERT_TRUE(showError);
    EXPECT_EQ(showError->ToString(), c.error);
  }
}

TEST(GameThreadAdService, RequestsArePersonalisedOnlyWhenAdNoHoldsTheInteger0) {
  // The stored answer may be absent, an integer or a text. Only the integer 0 counts as consent;
  // the text "0" leaves requests non-personalised, as does no answer at all.
  struct Case {
    const char* what;
    std::optional<int> adNo;
    std::optional<std::string> adNoText;
    bool nonPersonalized;
  } cases[] = {
      {"never answered", std::nullopt, std::nullopt, true},
      {"accepted", 0, std::nullopt, false},
      {"refused", 1, std::nullopt, true},
      {"a text under the key", std::nullopt, "0", true},
  };
  for (const Case& c : cases) {
    AdDispatch dispatch;
    LocalAdService local;
    MemoryStore store;
    if (c.adNo) store.SetInt("adNo", *c.adNo);
    if (c.adNoText) store.SetString("adNo", *c.adNoText);
    GameThreadAdService service(local, dispatch, &store);
    // The request is recorded when the call is made, so the clock is not advanced and no handler
    // is needed.
    service.LoadRewarded(kUnit, service.BuildRequest(), nullptr);
    const auto requests = local.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].kind, AdKind::Rewarded);
    EXPECT_EQ(requests[0].unitId, kUnit);
    EXPECT_EQ(requests[0].nonPersonalized, c.nonPersonalized) << c.what;
  }
}

TEST(AdUnitId, OnlyThePublishedFormIsWellFormed) {
  EXPECT_TRUE(IsWellFormedAdUnitId("ca-app-pub-0000000000000000/0000000001"));
  EXPECT_TRUE(IsWellFormedAdUnitId("ca-app-pub-1234567890123456/9876543210"));
  // Each entry breaks one part of the form: 15 or 17 digits before the slash, 9 after it, a hyphen
  // for the slash, a letter among the digits, a misspelt prefix, or a leading space, which is not
  // trimmed.
  for (const char* bad :
       {"", "ca-app-pub-", "ca-app-pub-000000000000000/0000000001",
        "ca-app-pub-00000000000000000/0000000001", "ca-app-pub-0000000000000000/000000001",
        "ca-app-pub-0000000000000000-0000000001", "ca-app-pub-00000000000000x0/0000000001",
        "ca-app-pob-0000000000000000/0000000001", " ca-app-pub-0000000000000000/0000000001"})
    EXPECT_FALSE(IsWellFormedAdUnitId(bad)) << bad;
}

// One bad id is enough to disable both kinds of ad: the interstitial id here is well formed, yet
// its load fails too.
TEST(AdSystem, AMalformedUnitIdIsReportedOnceAndTurnsAdsOff) {
  ProjectSettings settings;
  settings.interstitialAdUnit = "ca-app-pub-0000000000000000/0000000001";
  settings.rewardedAdUnit = "my-unit";
  Log log = Log::Capturing();
  AdSystem ads(settings, &log, nullptr);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0],
            "Ads are off: the rewarded ad unit id \"my-unit\" in settings.json must read "
            "ca-app-pub- then 16 digits, / and 10 digits.");
  EXPECT_TRUE(ads.local().disabled());

  // Even a well-formed unit then fails to load.
  std::optional<AdError> error;
  ads.service().LoadInterstitial(settings.interstitialAdUnit, ads.service().BuildRequest(),
                                 [&](auto, std::optional<AdError> e) { error = e; });
  ads.local().Advance(1);
  ads.dispatch().Drain();
  ASSERT_TRUE(error);
  EXPECT_EQ(error->ToString(), "Ads are off: the ad unit ids in the settings are malformed.");

  // The first system was built while the id was malformed, so the corrected settings are tried on
  // a new one with its own log.
  settings.rewardedAdUnit = "ca-app-pub-0000000000000000/0000000002";
  Log quiet = Log::Capturing();
  AdSystem fine(settings, &quiet, nullptr);
  EXPECT_TRUE(quiet.Lines().empty());
  EXPECT_FALSE(fine.local().disabled());
}

TEST(LocalAdConfig, ReadsTheCommandLineForm) {
  const LocalAdConfig d = ParseLocalAdConfig("");
  EXPECT_EQ(d.loadDelay, 0.5);
  EXPECT_FALSE(d.failLoads);
  EXPECT_FALSE(d.failShows);
  EXPECT_EQ(d.rewardSeconds, 5);

  // Entries may come in any order, and zero is accepted for the reward time.
  const LocalAdConfig c = ParseLocalAdConfig("delay=2.5,fail-show,reward=0,fail-load");
  EXPECT_EQ(c.loadDelay, 2.5);
  EXPECT_TRUE(c.failLoads);
  EXPECT_TRUE(c.failShows);
  EXPECT_EQ(c.rewardSeconds, 0);

  // A comma at either end is an error, not an empty entry to skip, although a wholly empty string
  // is valid and gives the defaults.
  for (const char* bad :
       {"fail", "delay=", "delay=-1", "delay=x", "reward=1e9", "fail-load,", ",fail-load"})
    EXPECT_THROW(ParseLocalAdConfig(bad), std::invalid_argument) << bad;
}

}  // namespace
}  // namespace engine::ads
