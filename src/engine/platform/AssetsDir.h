#pragma once
// Where the game's assets are, found from the running program's own place, so a game installed
// anywhere (or moved with its folder) finds them and no path of the build is kept in it.
#include <string>
#include <vector>

namespace engine {

// The folders looked in, in order, for a program in `programDir`: "assets" beside it (the build
// tree links one there), then the installed place relative to it (FROSTPEAK_INSTALLED_ASSETS,
// "../share/frostpeak/assets" by default).
std::vector<std::string> AssetsDirCandidates(const std::string& programDir);

// The first candidate that holds settings.json; a build that names a folder of its own
// (FROSTPEAK_ASSET_DIR, e.g. a packed file system) has it as the last resort; else "assets".
std::string FindAssetsDir();

// The folder of the running program, or "" when it cannot be told.
std::string ProgramDir();

}  // namespace engine
