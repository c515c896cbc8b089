#pragma once
// The save and store commands: look at and change the player's files without starting the game.
#include "app/Options.h"

namespace app {

int RunSaveOrStoreCommand(const Options& o, const std::string& dataDir);

}  // namespace app
