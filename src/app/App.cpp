#include "app/App.h"

#include <iostream>

#include "app/Commands.h"
#include "app/Options.h"
#include "app/Session.h"
#include "engine/core/SceneError.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/DataDirLock.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "flow/SaveData.h"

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
  if (o.command == Options::Command::Version) {
    std::cout << "frostpeak " << VersionText() << "\n";
    return 0;
  }
  std::string dataDir;
  // What ends a run (a scene fault among them) is the last line of its log too.
  auto fail = [&](const char* what) {
    if (o.command == Options::Command::Play && !dataDir.empty())
      engine::Log(dataDir).Write(std::string("frostpeak: ") + what);
    else
      std::cerr << "frostpeak: " << what << "\n";
    return 1;
  };
  try {
    dataDir = engine::ResolveDataDir(
        o.dataDir, o.OnlyShows() ? engine::DataDirUse::Read : engine::DataDirUse::Write);
    if (o.command != Options::Command::Play) return RunSaveOrStoreCommand(o, dataDir);
    const engine::DataDirLock lock(dataDir);  // held for the whole run
    // What writers killed mid-write left behind goes now, not at the next save.
    engine::RemoveLeftTemporaries(game::SaveData::SavePath(dataDir));
    return o.headless ? RunHeadless(o, dataDir) : RunWindow(o, dataDir);
  } catch (const engine::SceneError& e) {
    return fail(e.what());
  } catch (const std::exception& e) {
    return fail(e.what());
  }
}

}  // namespace app
