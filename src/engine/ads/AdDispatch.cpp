#include "engine/ads/AdDispatch.h"

#include <utility>

namespace engine::ads {

void AdDispatch::Post(std::function<void()> work) {
  std::lock_guard<std::mutex> lock(mutex_);
  queue_.push_back(std::move(work));
}

size_t AdDispatch::Drain() {
  std::unique_lock<std::mutex> lock(mutex_);
  // Most frames find nothing: an empty deque still allocates, twice, to be made.
  if (queue_.empty()) return 0;
  std::deque<std::function<void()>> batch;
  batch.swap(queue_);
  lock.unlock();
  for (auto& work : batch) work();
  return batch.size();
}

size_t AdDispatch::Pending() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return queue_.size();
}

}  // namespace engine::ads
