#pragma once
// The platform log: one line per message, to standard error and appended to
// <datadir>/frostpeak.log.
#include <string>
#include <vector>

namespace engine {

class Log {
 public:
  // Standard error only.
  Log();
  // Standard error and <dataDir>/frostpeak.log. A log file that cannot be opened is skipped:
  // messages still reach standard error.
  explicit Log(const std::string& dataDir);
  // Keeps lines in memory only: no standard error, no file. For tests and tools.
  static Log Capturing();

  Log(Log&& other) noexcept;
  Log& operator=(Log&& other) noexcept;
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;
  ~Log();

  // Writes one message as one line: line breaks inside it are written as "\n" / "\r".
  void Write(const std::string& line);

  void SetEchoToStderr(bool on) { toStderr_ = on; }
  // When on, every written line is also kept for Lines().
  void SetCapture(bool on) { capture_ = on; }
  const std::vector<std::string>& Lines() const { return lines_; }
  bool HasFile() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
  bool toStderr_ = true;
  bool capture_ = false;
  std::vector<std::string> lines_;
};

}  // namespace engine
