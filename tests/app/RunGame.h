#pragma once
// Runs the game's own binary with arguments (no shell) and gives its exit status and output.
#include <string>
#include <utility>
#include <vector>

#include "support/RunProgram.h"

namespace apptest {

using Result = testsupport::ProgramRun;
using testsupport::FreshDir;
using testsupport::ReadAll;

inline Result RunGame(std::vector<std::string> args) {
  return testsupport::RunProgram(FROSTPEAK_BINARY, std::move(args));
}

}  // namespace apptest
