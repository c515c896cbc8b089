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

// The first of path's leading parts (a/b, a/b/c, ...) that is a symbolic link to nothing, or "".
std::string DanglingLinkOn(const std::string& path) {
  std::error_code ec;
  std::filesystem::path prefix;
  for (const auto& part : std::filesystem::path(path)) {
    prefix /= part;
    if (std::filesystem::is_symlink(prefix, ec) && !std::filesystem::exists(prefix, ec))
      return prefix.string();
  }
  return "";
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

std::string ResolveDataDir(const std::string& overridePath, DataDirUse use) {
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
  // A link to nothing, the directory or one above it, would otherwise be reported as a name that
  // is taken ("File exists").
  if (const std::string link = DanglingLinkOn(dir); !link.empty()) {
    const std::filesystem::path target = std::filesystem::read_symlink(link, ec);
    const bool itself = std::filesystem::path(link) == std::filesystem::path(dir);
    const std::string what = itself ? "" : ": " + link;
    throw std::runtime_error("Data directory " + dir + what + " is a symbolic link to " +
                             target.string() + ", which does not exist");
  }
  if (use == DataDirUse::Read) {
    // What is not there holds no save and no keys: nothing to make for showing that.
    if (std::filesystem::exists(dir, ec) && !std::filesystem::is_directory(dir, ec))
      throw std::runtime_error("Data directory " + dir + " exists but is not a directory");
    return dir;
  }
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
