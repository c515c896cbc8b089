#pragma once
// The level tool's work: loads a level scene without running it, runs the level builder's
// operations on it, and writes the scene file and the grid's map file back.
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace leveltool {

struct Request {
  std::string sceneFile;
  std::string assetsDir;  // empty: the folder above the scene file's folder
  std::optional<int> floorCount;
  std::optional<std::vector<int>> caveTypes;
  std::vector<std::string> operations;  // in the order given
};

// The operations the tool knows, as typed on the command line.
const std::vector<std::string>& OperationNames();

// Runs the request; messages go to `out` and `err`. Returns the exit status: 0 done, 1 refused or
// failed (the files are left as they were).
int Run(const Request& request, std::ostream& out, std::ostream& err);

}  // namespace leveltool
