#pragma once
// Keeps an eye on the writes the disk refused (the save, the key-value store): tries them again
// every two seconds while any waits, says in the log what came of it, and holds the short notice
// the player sees over the game. At the end of the run it tries once more, and what still could
// not be written is the log's last word on it.
#include <string>
#include <utility>

namespace engine {
class DataFiles;
class Log;
class SqliteStore;
}  // namespace engine

namespace app {

class StorageWatch {
 public:
  // The player is told of the save file (savePath); of the others only the log.
  StorageWatch(engine::DataFiles& files, engine::SqliteStore* store, engine::Log& log,
               std::string savePath)
      : files_(files), store_(store), log_(log), savePath_(std::move(savePath)) {}
  ~StorageWatch();
  StorageWatch(const StorageWatch&) = delete;
  StorageWatch& operator=(const StorageWatch&) = delete;

  // Once a frame, after the engine's, with the frame's real time in seconds.
  void Update(float seconds);
  // The notice shown now ("" for none).
  const std::string& Notice() const { return notice_; }

  static constexpr float kRetrySeconds = 2;   // between tries of what waits
  static constexpr float kNoticeSeconds = 4;  // how long a notice stays up

 private:
  void Show(std::string text);
  void Retry();

  engine::DataFiles& files_;
  engine::SqliteStore* store_;
  engine::Log& log_;
  std::string savePath_;
  int refusalsSeen_ = 0;
  float sinceTry_ = 0;
  std::string notice_;
  float noticeLeft_ = 0;
};

}  // namespace app
