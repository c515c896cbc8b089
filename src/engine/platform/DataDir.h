#pragma once
// Where the game keeps its private files: the save file, the key-value store and the log.
#include <string>

namespace engine {

// The per-user default: $XDG_DATA_HOME/frostpeak when that variable holds an absolute path,
// otherwise $HOME/.local/share/frostpeak. Either argument may be null (variable unset). Returns ""
// when neither gives a usable base. Pure, so the choice can be checked without touching the
// environment.
std::string DefaultDataDir(const char* xdgDataHome, const char* home);

enum class DataDirUse {
  Write,  // the game and the commands that write: the directory is made and must be writable
  Read,   // the commands that only show (save show, store show): nothing is made or required
};

// The directory to use: overridePath when it is not empty (the --data-dir option), else the
// per-user default. For writing, creates it with its parents. Throws std::runtime_error naming the
// path and the reason when it cannot be created, is not a directory (or a symbolic link to none)
// or, for writing, cannot be written.
std::string ResolveDataDir(const std::string& overridePath, DataDirUse use = DataDirUse::Write);

}  // namespace engine
