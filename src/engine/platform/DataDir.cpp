#include "engine/platform/DataDir.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace engine {

namespace {

// "dir/" and "dir" name the same place; keep one spelling so file paths read cleanly in the log.
std::string WithoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

std::string DefaultDataDir(const char* xdgDataHome, const char* home) {
  // Relative values of XDG_DATA_HOME are to be ignored, as if unset.
  if (xdgDataHome != nullptr && xdgDataHome[0] == '/') {
    return WithoutTrailingSlashes(xdgDataHome) + "/frostpeak";
  }
  if (home != nullptr && home[0] != '\0') {
    return WithoutTrailingSlashes(home) + "/.local/share/frostpeak";
  }
  return "";
}

std::string ResolveDataDir(const std::string& overridePath) {
  std::string dir;
  if (!overridePath.empty()) {
    dir = WithoutTrailingSlashes(overridePath);
  } else {
    dir = DefaultDataDir(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    if (dir.empty()) {
      throw std::runtime_error(
          "Cannot find a data directory: neither XDG_DATA_HOME nor HOME is set; use --data-dir "
          "DIR");
    }
  }

  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    throw std::runtime_error("Cannot create data directory " + dir + ": " + ec.message());
  }
  if (!std::filesystem::is_directory(dir, ec)) {
    throw std::runtime_error("Data directory " + dir + " exists but is not a directory");
  }
  if (access(dir.c_str(), W_OK | X_OK) != 0) {
    throw std::runtime_error("Data directory " + dir + " is not writable: " + std::strerror(errno));
  }
  return dir;
}

}  // namespace engine
