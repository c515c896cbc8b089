/*
 * Answers advertising calls from a time-ordered queue of jobs in a Core shared by the service, its
 * worker and its advertisements. Loads, failed shows, closes and initialisation add jobs; Advance
 * moves the clock and returns once the due ones have run, on the worker or, without threads, in
 * Advance itself. A successful Show only records the advertisement as shown; Overlay reports it
 * and CloseShown takes it down and settles the reward. One mutex guards the shared state, and jobs
 * release it before calling handlers, so a handler may load or show again.
 */
#include "engine/ads/LocalAdService.h"

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <utility>

#include "engine/ads/AdUnitId.h"

namespace engine::ads {

namespace {
// Clock readings are sums of frame times; a due time within this of the clock counts as reached.
constexpr double kClockSlack = 1e-9;
}  // namespace

struct LocalAdService::Core {
  mutable std::mutex mutex;
  std::condition_variable wake;  // the worker waits for due work or the stop
  std::condition_variable idle;  // Advance waits for the worker to finish what is due
  std::map<std::pair<double, uint64_t>, std::function<void()>> jobs;  // by due time, then order
  uint64_t nextJob = 0;
  double now = 0;
  // Covers the time when a job has left the map but has not finished; without it Advance could
  // return in the middle of a handler.
  bool running = false;
  bool stop = false;

  LocalAdConfig config;
  std::string disabledReason;
  std::vector<RequestRecord> requests;
  uint64_t nextAd = 1;

  std::shared_ptr<AdState> shown;  // the advertisement on screen
  double shownAt = 0;

  // With the mutex held.
  void Schedule(double due, std::function<void()> job) {
    jobs.emplace(std::make_pair(due, nextJob++), std::move(job));
    wake.notify_all();
  }
  // The map's first key is the earliest due time, so one look is enough. A clock summed from ten
  // steps of 0.1 reads 0.9999999999999999, and the slack still lets a job due at 1.0 run then.
  bool HasDueJob() const { return !jobs.empty() && jobs.begin()->first.first <= now + kClockSlack; }

  void Work() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
      wake.wait(lock, [this] { return stop || HasDueJob(); });
      if (stop) return;
      auto first = jobs.begin();
      std::function<void()> job = std::move(first->second);
      jobs.erase(first);
      running = true;
      // Jobs lock the mutex themselves, and it is not recursive, so it must be free while one
      // runs.
      lock.unlock();
      job();
      // Drops what the job captured while the mutex is free and before Advance hears that the
      // worker is idle.
      job = nullptr;
      lock.lock();
      running = false;
      idle.notify_all();
    }
  }
};

// One loaded advertisement; every field is guarded by its core's mutex.
struct LocalAdService::AdState {
  // Weak, because the core owns the shown advertisement and a strong pointer back would form a
  // cycle. Once the service is gone, lock() gives null and the functions below do nothing.
  std::weak_ptr<Core> core;
  AdKind kind = AdKind::Interstitial;
  std::string responseInfo;
  bool destroyed = false;
  bool used = false;  // shown, or a show was tried
  std::function<void()> onClosed;
  std::function<void(const AdError&)> onFailedToOpen;
  std::function<void(const Reward&)> onEarned;
};

namespace {

using Core = LocalAdService::Core;
using AdState = LocalAdService::AdState;

// Looks at this advertisement alone: Show can still fail after a true here, when another one is on
// screen or the configuration makes shows fail.
bool CanShow(const AdState& st) {
  auto core = st.core.lock();
  if (!core) return false;
  std::lock_guard<std::mutex> lock(core->mutex);
  return !st.destroyed && !st.used;
}

void Destroy(AdState& st) {
  auto core = st.core.lock();
  if (!core) return;
  std::lock_guard<std::mutex> lock(core->mutex);
  // Only a mark that stops later shows; an advertisement already on screen stays up until
  // CloseShown.
  st.destroyed = true;
}

void SetClosed(AdState& st, std::function<void()> h) {
  auto core = st.core.lock();
  if (!core) return;
  std::lock_guard<std::mutex> lock(core->mutex);
  st.onClosed = std::move(h);
}

void SetFailed(AdState& st, std::function<void(const AdError&)> h) {
  auto core = st.core.lock();
  if (!core) return;
  std::lock_guard<std::mutex> lock(core->mutex);
  st.onFailedToOpen = std::move(h);
}

// Puts the advertisement on screen or schedules its failure handler. The first reason that applies
// is the one reported, with destroyed ahead of already shown.
void Show(const std::shared_ptr<AdState>& st, std::function<void(const Reward&)> onEarned) {
  auto core = st->core.lock();
  if (!core) return;
  std::lock_guard<std::mutex> lock(core->mutex);
  std::string why;
  if (st->destroyed)
    why = "The ad has been destroyed.";
  else if (st->used)
    why = "The ad has already been shown.";
  else if (core->shown)
    why = "Another ad is on the screen.";
  else if (core->config.failShows)
    why = "The ad could not be put on the screen.";
  // Set before the outcome is acted on, so a failed try uses the advertisement up as well.
  st->used = true;
  if (!why.empty()) {
    // The job is stored inside the core, so it takes a plain pointer; a shared one would make the
    // core own itself.
    Core* c = core.get();
    core->Schedule(core->now, [c, st, why] {
      std::function<void(const AdError&)> h;
      {
        std::lock_guard<std::mutex> l(c->mutex);
        // Read when the job runs, and copied out so that the call below happens without the mutex.
        h = st->onFailedToOpen;
      }
      if (h) h(AdError{why});
    });
    return;
  }
  // Kept until CloseShown, which decides whether the reward was earned.
  st->onEarned = std::move(onEarned);
  core->shown = st;
  core->shownAt = core->now;
}

class LocalInterstitial : public InterstitialAd {
 public:
  explicit LocalInterstitial(std::shared_ptr<AdState> st) : st_(std::move(st)) {}
  // The ads:: prefix is needed, since the member of the same name hides the free function.
  bool CanShow() const override { return ads::CanShow(*st_); }
  void Show() override { ads::Show(st_, nullptr); }
  void Destroy() override { ads::Destroy(*st_); }
  std::string ResponseInfo() const override { return st_->responseInfo; }
  void OnClosed(std::function<void()> h) override { SetClosed(*st_, std::move(h)); }
  void OnFailedToOpen(std::function<void(const AdError&)> h) override {
    SetFailed(*st_, std::move(h));
  }

 private:
  std::shared_ptr<AdState> st_;
};

class LocalRewarded : public RewardedAd {
 public:
  explicit LocalRewarded(std::shared_ptr<AdState> st) : st_(std::move(st)) {}
  bool CanShow() const override { return ads::CanShow(*st_); }
  void Show(std::function<void(const Reward&)> onEarned) override {
    ads::Show(st_, std::move(onEarned));
  }
  void Destroy() override { ads::Destroy(*st_); }
  std::string ResponseInfo() const override { return st_->responseInfo; }
  void OnClosed(std::function<void()> h) override { SetClosed(*st_, std::move(h)); }
  void OnFailedToOpen(std::function<void(const AdError&)> h) override {
    SetFailed(*st_, std::move(h));
  }

 private:
  std::shared_ptr<AdState> st_;
};

const char* KindName(AdKind k) {
  return k == AdKind::Rewarded ? "rewarded" : "interstitial";
}

// Schedules the answer to one load; `deliver` gets the new advertisement's state or the error.
void Load(const std::shared_ptr<Core>& core, AdKind kind, const std::string& unitId,
          const AdRequest& request,
          std::function<void(std::shared_ptr<AdState>, std::optional<AdError>)> deliver) {
  std::weak_ptr<Core> weak = core;
  std::lock_guard<std::mutex> lock(core->mutex);
  // Recorded at the time of asking, so loads that later fail are listed too.
  core->requests.push_back({kind, unitId, request.nonPersonalized});
  Core* c = core.get();
  // With a delay of 0.5, a load asked for at clock 3.0 is answered by the first Advance that
  // reaches 3.5. The reason and the failure switch are read at that point, so a Disable in between
  // also fails loads already waiting.
  c->Schedule(c->now + c->config.loadDelay, [c, weak, kind, unitId, request, deliver] {
    std::optional<AdError> error;
    std::shared_ptr<AdState> st;
    {
      std::lock_guard<std::mutex> l(c->mutex);
      if (!c->disabledReason.empty())
        error = AdError{c->disabledReason};
      else if (c->config.failLoads)
        error = AdError{"No fill: the local ad service has no ad to give."};
      else if (!IsWellFormedAdUnitId(unitId))
        error = AdError{"Invalid ad unit id \"" + unitId + "\"."};
      if (!error) {
        st = std::make_shared<AdState>();
        st->core = weak;
        st->kind = kind;
        st->responseInfo = std::string("Local ad service: ") + KindName(kind) + " ad " +
                           std::to_string(c->nextAd++) + " for " + unitId +
                           (request.nonPersonalized ? ", non-personalised" : ", personalised");
      }
    }
    // Called after the inner block has released the mutex, since the receiver may use the new
    // advertisement at once.
    if (deliver) deliver(st, error);
  });
}

}  // namespace

LocalAdService::LocalAdService(LocalAdConfig config) : core_(std::make_shared<Core>()) {
  // Must be in place before the worker starts.
  core_->config = std::move(config);
#if FP_AD_WORKER
  Core* c = core_.get();
  worker_ = std::thread([c] { c->Work(); });
#endif
}

LocalAdService::~LocalAdService() {
#if FP_AD_WORKER
  {
    std::lock_guard<std::mutex> lock(core_->mutex);
    // Set under the mutex so that the worker cannot miss it between testing its condition and
    // going to sleep. Work looks at it before taking a job, so jobs still queued are dropped and
    // their handlers are not called.
    core_->stop = true;
    core_->wake.notify_all();
    core_->idle.notify_all();
  }
  worker_.join();
#endif
  // Handlers may hold advertisements that point back at the core: let them go now.
  core_->jobs.clear();
  core_->shown.reset();
}

void LocalAdService::Disable(std::string reason) {
  std::lock_guard<std::mutex> lock(core_->mutex);
  // An empty string means enabled, so an empty reason is replaced with a text.
  core_->disabledReason = reason.empty() ? "Ads are disabled." : std::move(reason);
}

bool LocalAdService::disabled() const {
  std::lock_guard<std::mutex> lock(core_->mutex);
  return !core_->disabledReason.empty();
}

void LocalAdService::Advance(double seconds) {
  Core* c = core_.get();
  std::unique_lock<std::mutex> lock(c->mutex);
  // An earlier reading leaves the clock where it is.
  c->now = std::max(c->now, seconds);
#if FP_AD_WORKER
  // The worker sleeps until a job is due; most frames have none, and wake nobody.
  if (c->HasDueJob()) c->wake.notify_all();
  // Also waits for jobs that a running handler adds at the current clock. A handler on the worker
  // must not call Advance: it would wait for its own job to end.
  c->idle.wait(lock, [c] { return c->stop || (!c->running && !c->HasDueJob()); });
#else
  // No threads: the due jobs run here, in the worker's order, and hand over the same way.
  while (c->HasDueJob()) {
    auto first = c->jobs.begin();
    std::function<void()> job = std::move(first->second);
    c->jobs.erase(first);
    // Unlocked for the same reason as in Work: the job takes the mutex itself.
    lock.unlock();
    job();
    job = nullptr;
    lock.lock();
  }
#endif
}

AdOverlay LocalAdService::Overlay() const {
  std::lock_guard<std::mutex> lock(core_->mutex);
  AdOverlay o;
  if (!core_->shown) return o;
  o.active = true;
  o.kind = core_->shown->kind;
  if (o.kind == AdKind::Rewarded)
    o.secondsLeft = std::max(0.0, core_->config.rewardSeconds - (core_->now - core_->shownAt));
  // The same slack as in CloseShown, so a countdown at 0 and a paid reward agree. Shown at 10 with
  // 5 seconds to watch, the overlay says 3 at clock 12 and 0 from clock 15.
  if (o.secondsLeft <= kClockSlack) o.secondsLeft = 0;
  return o;
}

void LocalAdService::CloseShown() {
  Core* c = core_.get();
  std::lock_guard<std::mutex> lock(c->mutex);
  if (!c->shown) return;
  // Frees the screen before any handler runs, so the closed handler can show the next
  // advertisement.
  std::shared_ptr<AdState> st = std::move(c->shown);
  c->shown.reset();
  // Settled at the moment of closing; clock time that passes before the job runs does not count.
  const bool earned =
      st->kind == AdKind::Rewarded && c->now - c->shownAt + kClockSlack >= c->config.rewardSeconds;
  const Reward reward = c->config.reward;
  // One job carries both calls, which keeps the reward ahead of the closed handler.
  c->Schedule(c->now, [c, st, earned, reward] {
    std::function<void(const Reward&)> onEarned;
    std::function<void()> onClosed;
    {
      std::lock_guard<std::mutex> l(c->mutex);
      onEarned = earned ? st->onEarned : nullptr;
      onClosed = st->onClosed;
    }
    if (onEarned) onEarned(reward);
    if (onClosed) onClosed();
  });
}

std::vector<LocalAdService::RequestRecord> LocalAdService::Requests() const {
  std::lock_guard<std::mutex> lock(core_->mutex);
  return core_->requests;
}

void LocalAdService::Initialize(std::function<void()> onComplete) {
  std::lock_guard<std::mutex> lock(core_->mutex);
  // Goes through the queue without the load delay, and completes even when the service is
  // disabled.
  core_->Schedule(core_->now, [onComplete = std::move(onComplete)] {
    if (onComplete) onComplete();
  });
}

void LocalAdService::LoadInterstitial(const std::string& unitId, const AdRequest& request,
                                      InterstitialLoadHandler onLoaded) {
  Load(core_, AdKind::Interstitial, unitId, request,
       [onLoaded = std::move(onLoaded)](std::shared_ptr<AdState> st, std::optional<AdError> e) {
         if (!onLoaded) return;
         // The state becomes an interstitial object here; on a failed load the handler gets null
         // and the error.
         onLoaded(st ? std::make_shared<LocalInterstitial>(std::move(st)) : nullptr, e);
       });
}

void LocalAdService::LoadRewarded(const std::string& unitId, const AdRequest& request,
                                  RewardedLoadHandler onLoaded) {
  Load(core_, AdKind::Rewarded, unitId, request,
       [onLoaded = std::move(onLoaded)](std::shared_ptr<AdState> st, std::optional<AdError> e) {
         if (!onLoaded) return;
         onLoaded(st ? std::make_shared<LocalRewarded>(std::move(st)) : nullptr, e);
       });
}

}  // namespace engine::ads
