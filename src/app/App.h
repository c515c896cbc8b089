#pragma once
// The game's entry point after the command line is read.
#include <string>
#include <vector>

namespace app {

// Runs the program with its arguments (without the program name); returns the exit status.
int Main(const std::vector<std::string>& args);

}  // namespace app
