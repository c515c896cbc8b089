#include "engine/platform/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace engine {

namespace {

std::string OneLine(const std::string& message) {
  std::string out;
  out.reserve(message.size());
  for (char c : message) {
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else {
      out += c;
    }
  }
  return out;
}

// One write call per line, so lines from two processes appending to one log do not interleave.
void WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // A log that cannot be written is dropped; it must never stop the game.
    done += static_cast<size_t>(n);
  }
}

}  // namespace

Log::Log() = default;

Log::Log(const std::string& dataDir) {
  const std::string path = dataDir + "/frostpeak.log";
  // Only a plain file is appended to: a FIFO there would block the open (or every line).
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK, 0644);
  struct stat st;
  if (fd_ >= 0 && (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))) {
    ::close(fd_);
    fd_ = -1;
  }
}

Log Log::Capturing() {
  Log log;
  log.toStderr_ = false;
  log.capture_ = true;
  return log;
}

Log::Log(Log&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      toStderr_(other.toStderr_),
      capture_(other.capture_),
      lines_(std::move(other.lines_)) {}

Log& Log::operator=(Log&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    toStderr_ = other.toStderr_;
    capture_ = other.capture_;
    lines_ = std::move(other.lines_);
  }
  return *this;
}

Log::~Log() {
  if (fd_ >= 0) ::close(fd_);
}

void Log::Write(const std::string& line) {
  std::string text = OneLine(line);
  if (capture_) lines_.push_back(text);
  text += '\n';
  if (toStderr_) WriteAll(STDERR_FILENO, text);
  if (fd_ >= 0) WriteAll(fd_, text);
}

}  // namespace engine
