#include "engine/ads/AdDispatch.h"

#include <utility>

namespace engine::ads {

void AdDispatch::Post(std::function<void()> work) {
  std::lock_guard<std::mutex> lock(mutex_);
  queue_.push_back(std::move(work));
}

size_t AdDispatch::Drain() {
  std::deque<std::function<void()>> batch;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    batch.swap(queue_);
  }
  for (auto& work : batch) work();
  return batch.size();
}

size_t AdDispatch::Pending() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return queue_.size();
}

}  // namespace engine::ads
