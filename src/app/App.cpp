#include "app/App.h"

#include <iostream>

#include "app/Commands.h"
#include "app/Options.h"
#include "app/Session.h"
#include "engine/core/SceneError.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/DataDirLock.h"

namespace app {

int Main(const std::vector<std::string>& args) {
  Options o;
  try {
    o = ParseOptions(args);
  } catch (const UsageError& e) {
    std::cerr << "frostpeak: " << e.reason << "\n\n" << UsageText();
    return 2;
  }
  if (o.command == Options::Command::Help) {
    std::cout << UsageText();
    return 0;
  }
  try {
    const std::string dataDir = engine::ResolveDataDir(o.dataDir);
    if (o.command != Options::Command::Play) return RunSaveOrStoreCommand(o, dataDir);
    const engine::DataDirLock lock(dataDir);  // held for the whole run
    return o.headless ? RunHeadless(o, dataDir) : RunWindow(o, dataDir);
  } catch (const engine::SceneError& e) {
    std::cerr << "frostpeak: " << e.what() << "\n";
    return 1;
  } catch (const std::exception& e) {
    std::cerr << "frostpeak: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace app
