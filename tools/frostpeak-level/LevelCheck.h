#pragma once
// frostpeak-level SCENE check: validates a built level without running it and prints one line per
// problem (file, object path or map row, what is wrong, what would fix it).
#include <iosfwd>
#include <string>

namespace leveltool {

// Returns the exit status: 0 when the level passes, 1 when anything was found.
int CheckLevel(const std::string& sceneFile, const std::string& assetsDir, std::ostream& out,
               std::ostream& err);

}  // namespace leveltool
