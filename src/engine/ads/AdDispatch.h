#pragma once
// Hands work from the advertising service's threads to the game thread: any thread posts, the
// frame loop drains once per frame, so every handler runs between the game's own steps.
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace engine::ads {

class AdDispatch {
 public:
  // From any thread.
  void Post(std::function<void()> work);
  // On the game thread: runs, in posting order, everything posted before the call. Work posted
  // while it runs waits for the next drain. Returns how many ran.
  size_t Drain();
  size_t Pending() const;

 private:
  mutable std::mutex mutex_;
  std::deque<std::function<void()>> queue_;
};

}  // namespace engine::ads
