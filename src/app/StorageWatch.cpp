#include "app/StorageWatch.h"

#include "engine/platform/DataFiles.h"
#include "engine/platform/Log.h"
#include "engine/platform/SqliteStore.h"

namespace app {

StorageWatch::~StorageWatch() {
  files_.Retry();
  for (const auto& [path, refusal] : files_.Waiting())
    log_.Write("Progress could not be saved to " + path + " before the game ended: " + refusal.why);
  // The store tries once more as it closes, and says so itself.
}

void StorageWatch::Show(std::string text) {
  notice_ = std::move(text);
  noticeLeft_ = kNoticeSeconds;
}

void StorageWatch::Update(float seconds) {
  if (files_.refusals() != refusalsSeen_) {
    refusalsSeen_ = files_.refusals();
    bool full = false;
    for (const auto& [path, refusal] : files_.Waiting()) full = full || refusal.diskFull;
    Show(full ? "DISK FULL: PROGRESS NOT SAVED" : "PROGRESS NOT SAVED");
    sinceTry_ = 0;
  }
  const bool waiting = !files_.Waiting().empty() || (store_ && store_->Behind());
  sinceTry_ = waiting ? sinceTry_ + seconds : 0;
  if (sinceTry_ >= kRetrySeconds) {
    sinceTry_ = 0;
    Retry();
  }
  if (noticeLeft_ > 0) {
    noticeLeft_ -= seconds;
    if (noticeLeft_ <= 0) notice_.clear();
  }
}

void StorageWatch::Retry() {
  if (store_) store_->Retry();  // which logs what came of it
  const std::vector<std::string> written = files_.Retry();
  for (const std::string& path : written) log_.Write("Saved progress to " + path + " after all");
  if (!written.empty() && files_.Waiting().empty()) Show("PROGRESS SAVED");
}

}  // namespace app
