#pragma once
// What the file-reading fuzz targets share: a private folder for the bytes under test, since the
// readers take file paths.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fuzz {

// A folder of this process, made once and kept for its whole life (on /tmp, usually memory).
inline const std::string& WorkDir() {
  // Never freed: it is still needed by the clean-up at exit, after static objects are gone.
  static const std::string* dir = [] {
    auto* d = new std::string(
        (std::filesystem::temp_directory_path() / ("frostpeak-fuzz-" + std::to_string(::getpid())))
            .string());
    std::filesystem::create_directories(*d);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(WorkDir(), ec);
    });
    return d;
  }();
  return *dir;
}

inline std::string WriteInput(const std::string& name, const uint8_t* data, size_t size) {
  const std::string path = WorkDir() + "/" + name;
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return path;
}

// The shipped assets, as the build knows them.
inline std::string Assets() {
  return FROSTPEAK_ASSET_DIR;
}

}  // namespace fuzz
