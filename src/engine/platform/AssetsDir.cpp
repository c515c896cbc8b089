/*
 * Turns the program's own location into candidate folders and probes them in order for
 * settings.json. A location that cannot be told becomes an empty string, which yields no
 * candidates, so the search drops to its fixed fallback instead of failing.
 */
#include "engine/platform/AssetsDir.h"

#include <filesystem>
#include <system_error>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#ifndef FROSTPEAK_INSTALLED_ASSETS
#define FROSTPEAK_INSTALLED_ASSETS "../share/frostpeak/assets"
#endif

namespace engine {

namespace fs = std::filesystem;

std::vector<std::string> AssetsDirCandidates(const std::string& programDir) {
  if (programDir.empty()) return {};
  const fs::path dir(programDir);
  // With the default macro, /opt/game/bin gives /opt/game/bin/assets and
  // /opt/game/share/frostpeak/assets. The ".." is folded as text, without consulting the disk.
  return {(dir / "assets").lexically_normal().string(),
          (dir / FROSTPEAK_INSTALLED_ASSETS).lexically_normal().string()};
}

std::string ProgramDir() {
#ifdef __EMSCRIPTEN__
  // Under node the program is its script (/proc/self/exe would name node itself); a page has no
  // folder of its own.
  char dir[4096];
  const int n = EM_ASM_INT(
      {
        if (typeof __dirname != 'string') return 0;
        return stringToUTF8(__dirname, $0, $1);
      },
      dir, sizeof dir);
  // The count excludes the terminator; 0 makes an empty string.
  return std::string(dir, static_cast<size_t>(n));
#else
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : self.parent_path().string();
#endif
}

std::string FindAssetsDir() {
  for (const std::string& dir : AssetsDirCandidates(ProgramDir())) {
    std::error_code ec;
    // The error_code overload makes an unreadable candidate count as a miss rather than throw.
    if (fs::is_regular_file(fs::path(dir) / "settings.json", ec)) return dir;
  }
#ifdef FROSTPEAK_ASSET_DIR
  return FROSTPEAK_ASSET_DIR;
#else
  return "assets";
#endif
}

}  // namespace engine
