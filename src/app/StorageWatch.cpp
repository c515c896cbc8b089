#include "app/StorageWatch.h"

#include "engine/platform/DataFiles.h"
#include "engine/platform/Log.h"
#include "engine/platform/SqliteStore.h"

namespace app {

StorageWatch::~StorageWatch() {
  files_.Retry();
  for (const auto& [path, refusal] : files_.Waiting())
    log_.Write((path == savePath_ ? "Progress could not be saved to " : "Could not write ") + path +
               " before the game ended: " + refusal.why);
  // The store tries once more as it closes, and says so itself.
}

void StorageWatch::Show(std::string text) {
  notice_ = std::move(text);
  noticeLeft_ = kNoticeSeconds;
}

void StorageWatch::Update(float seconds) {
  if (files_.refusals() != refusalsSeen_) {
    refusalsSeen_ = files_.refusals();
    const auto waiting = files_.Waiting();
    if (const auto save = waiting.find(savePath_); save != waiting.end())
      Show(save->second.diskFull ? "DISK FULL: PROGRESS NOT SAVED" : "PROGRESS NOT SAVED");
    sinceTry_ = 0;
  }
  const bool waiting = files_.AnyWaiting() || (store_ && store_->Behind());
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
  for (const std::string& path : files_.Retry()) {
    log_.Write((path == savePath_ ? "Saved progress to " : "Wrote ") + path + " after all");
    if (path == savePath_) Show("PROGRESS SAVED");
  }
}

}  // namespace app
