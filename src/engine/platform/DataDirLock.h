#pragma once
// The lock a running game holds on its data directory: two games on one save cannot both be
// right, so a second one is refused. An advisory lock (flock) on <dataDir>/frostpeak.lock goes
// away with the process that holds it, however that process ends, so a killed game never leaves
// the directory locked.
#include <string>

namespace engine {

class DataDirLock {
 public:
  // Takes the lock without waiting. Throws std::runtime_error with one line saying why when
  // another process holds it or the lock file cannot be opened.
  explicit DataDirLock(const std::string& dataDir);
  ~DataDirLock();
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;

  static std::string FilePath(const std::string& dataDir) { return dataDir + "/frostpeak.lock"; }

 private:
  int fd_ = -1;
};

}  // namespace engine
