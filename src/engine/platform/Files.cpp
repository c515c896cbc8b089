#include "engine/platform/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>

#include "engine/platform/Persist.h"

namespace engine {

namespace {

std::string Reason(const std::string& what, int err) {
  return what + ": " + std::strerror(err);
}

std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Returns 0 or an errno value.
int WriteAll(int fd, const uint8_t* data, size_t size) {
  size_t done = 0;
  while (done < size) {
    ssize_t n = ::write(fd, data + done, size - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return EIO;
    done += static_cast<size_t>(n);
  }
  return 0;
}

int FsyncRetrying(int fd) {
  while (::fsync(fd) != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

std::string BaseNameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Temporary files are named <file>.tmp-<pid>-<serial>: unique to one write, so two writers (two
// processes, or two threads) never share one, and a file left by a writer that died can be told
// from one still being written.
std::string TemporaryName(const std::string& path) {
  static std::atomic<unsigned long> serial{0};
  return path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++serial);
}

}  // namespace

void RemoveLeftTemporaries(const std::string& path) {
  const std::string prefix = BaseNameOf(path) + ".tmp-";
  const std::string dir = DirectoryOf(path);
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return;
  while (const dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    if (name.rfind(prefix, 0) != 0) continue;
    const char* first = name.c_str() + prefix.size();
    const char* last = name.c_str() + name.size();
    long pid = 0;
    const auto [end, ec] = std::from_chars(first, last, pid);
    if (ec != std::errc() || end == last || *end != '-' || pid <= 0) continue;
    if (pid == ::getpid() || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    const std::string file = dir + "/" + name;
    struct stat st;
    if (::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(file.c_str());
  }
  ::closedir(d);
}

bool PathExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path, size_t maxBytes,
                                                  std::string* why) {
  auto fail = [&](std::string r) -> std::optional<std::vector<uint8_t>> {
    if (why != nullptr) *why = std::move(r);
    return std::nullopt;
  };
  // Not blocking on open: a FIFO in the file's place would otherwise wait for a writer for ever.
  // It is then refused below as not a regular file.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return fail(std::strerror(errno));
  struct FdCloser {
    int fd;
    ~FdCloser() { ::close(fd); }
  } closer{fd};
  struct stat st;
  if (::fstat(fd, &st) != 0) return fail(std::strerror(errno));
  if (S_ISDIR(st.st_mode)) return fail("is a directory");
  if (!S_ISREG(st.st_mode)) return fail("is not a regular file");
  const std::string tooLarge = "is larger than " + std::to_string(maxBytes) + " bytes";
  if (static_cast<uint64_t>(st.st_size) > maxBytes) return fail(tooLarge);
  std::vector<uint8_t> bytes;
  bytes.reserve(static_cast<size_t>(st.st_size));
  uint8_t chunk[4096];
  for (;;) {
    ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(std::strerror(errno));
    if (n == 0) break;
    // The file may grow while we read it; the limit holds for what we keep.
    if (bytes.size() + static_cast<size_t>(n) > maxBytes) return fail(tooLarge);
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  return bytes;
}

std::optional<std::string> ReadWholeText(const std::string& path, size_t maxBytes,
                                         std::string* why) {
  const auto bytes = ReadWholeFile(path, maxBytes, why);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

std::string WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes,
                                int* error) {
  RemoveLeftTemporaries(path);
  const std::string temp = TemporaryName(path);
  int err = 0;
  std::string failure;
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    err = errno;
    failure = Reason("cannot create " + temp, err);
  } else {
    if ((err = WriteAll(fd, bytes.data(), bytes.size())) != 0) {
      failure = Reason("cannot write " + temp, err);
    } else if ((err = FsyncRetrying(fd)) != 0) {
      failure = Reason("cannot flush " + temp, err);
    }
    // A full disk may only say so when the written blocks are given out, at the close.
    if (::close(fd) != 0 && failure.empty()) {
      err = errno;
      failure = Reason("cannot close " + temp, err);
    }
    if (failure.empty() && ::rename(temp.c_str(), path.c_str()) != 0) {
      err = errno;
      failure = Reason("cannot rename " + temp + " to " + path, err);
    }
    if (!failure.empty()) ::unlink(temp.c_str());
  }
  if (!failure.empty()) {
    if (error != nullptr) *error = err;
    return failure;
  }

  // Makes the rename itself durable. The new content is already in place, so a directory that
  // cannot be flushed (some file systems refuse) is not a failed write.
  const int dirFd = ::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    FsyncRetrying(dirFd);
    ::close(dirFd);
  }
  PersistDataDir();
  return "";
}

RenameResult RenameNoReplace(const std::string& from, const std::string& to, std::string* error) {
  // A hard link is created only when the new name is free, which makes the check and the move
  // one step; the old name is then dropped.
  if (::link(from.c_str(), to.c_str()) == 0) {
    if (::unlink(from.c_str()) == 0) return RenameResult::Done;
    const int err = errno;
    ::unlink(to.c_str());  // Back to one name: the content stays under from.
    if (error != nullptr) *error = Reason("cannot remove " + from, err);
    return RenameResult::Failed;
  }
  if (errno == EEXIST) return RenameResult::TargetExists;

  // No hard links here (a directory, or a file system without them): check, then rename.
  struct stat st;
  if (::lstat(to.c_str(), &st) == 0) return RenameResult::TargetExists;
  if (::rename(from.c_str(), to.c_str()) == 0) return RenameResult::Done;
  if (error != nullptr) *error = Reason("cannot rename " + from + " to " + to, errno);
  return RenameResult::Failed;
}

std::string UtcStamp(std::time_t now) {
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

std::optional<std::string> MoveAside(const std::string& path, const std::string& base,
                                     std::string* error) {
  // A name that can be tried at most this many times in one second is plenty.
  constexpr int kMaxSuffix = 1000;
  std::string why = "every name up to " + base + "-" + std::to_string(kMaxSuffix) + " is taken";
  for (int n = 0; n <= kMaxSuffix; ++n) {
    const std::string target = n == 0 ? base : base + "-" + std::to_string(n);
    const RenameResult result = RenameNoReplace(path, target, &why);
    if (result == RenameResult::TargetExists) continue;
    if (result == RenameResult::Done) return target;
    break;
  }
  if (error != nullptr) *error = why;
  return std::nullopt;
}

}  // namespace engine
