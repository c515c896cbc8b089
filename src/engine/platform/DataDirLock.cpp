/*
 * Opens the lock file, checks its type and takes an exclusive flock, all in the constructor, so an
 * object that exists holds the lock. The open descriptor carries the lock, and the destructor
 * releases it by closing.
 */
#include "engine/platform/DataDirLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace engine {

DataDirLock::DataDirLock(const std::string& dataDir) {
  const std::string path = FilePath(dataDir);
  // Not blocking on open: something other than a file there (a FIFO) must not hang the start.
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW, 0644);
  if (fd_ < 0) {
    throw std::runtime_error("Cannot open the lock file " + path + ": " + std::strerror(errno));
  }
  struct stat st;
  if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd_);
    // A constructor that throws gets no destructor call, so each failure path closes the
    // descriptor itself.
    fd_ = -1;
    throw std::runtime_error("Cannot use the lock file " + path + ": it is not a plain file");
  }
  int rc;
  // A signal can interrupt the call; only that case is retried.
  while ((rc = ::flock(fd_, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
  }
  if (rc != 0) {
    // Saved first, since close may overwrite errno.
    const int err = errno;
    ::close(fd_);
    fd_ = -1;
    if (err == EWOULDBLOCK) {
      throw std::runtime_error("Another game is running on the data directory " + dataDir +
                               "; close it first, or use --data-dir DIR");
    }
    throw std::runtime_error("Cannot lock " + path + ": " + std::strerror(err));
  }
}

DataDirLock::~DataDirLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace engine
