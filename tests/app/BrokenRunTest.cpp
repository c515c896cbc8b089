// A run that ends by an exception (a broken level, reached at the start or from the tally) reports
// it in one line and exits 1; nothing the run's engine used may be gone before the engine.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/RunGame.h"
#include "support/FixtureDir.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;

// The shipped assets with level "1" replaced by the broken fixture: a scene with a sound source
// whose map file is missing, so it fails after its objects have entered the world.
std::string AssetsWithBrokenLevel() {
  const fs::path dir = FreshDir("broken_assets");
  for (const auto& e : fs::directory_iterator(FROSTPEAK_ASSET_DIR)) {
    if (e.path().filename() != "scenes") fs::create_symlink(e.path(), dir / e.path().filename());
  }
  fs::create_directories(dir / "scenes");
  for (const auto& e : fs::directory_iterator(std::string(FROSTPEAK_ASSET_DIR) + "/scenes")) {
    fs::create_symlink(e.path(), dir / "scenes" / e.path().filename());
  }
  fs::remove(dir / "scenes/1.json");
  fs::copy_file(testsupport::FixtureDir("app") + "/broken/level.json", dir / "scenes/1.json");
  return dir.string();
}

TEST(BrokenRun, ALevelThatFailsToLoadEndsTheRunWithOneLine) {
  const std::string assets = AssetsWithBrokenLevel();
  struct Case {
    const char* what;
    std::vector<std::string> args;
  };
  const Case cases[] = {
      {"headless, started in it", {"--headless", "--frames", "3", "--scene", "1"}},
      // The tally loads the saved level 4.5 s after it starts.
      {"headless, from the tally", {"--headless", "--frames", "400", "--scene", "LevelEndScene"}},
      {"window, started in it", {"--frames", "3", "--scene", "1"}},
  };
  for (const Case& c : cases) {
    const std::string data = FreshDir("broken_data");
    ASSERT_EQ(
        RunGame({"save", "set", "levelNo=1", "highScore=0", "score=0", "--data-dir", data}).status,
        0);
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--assets", assets, "--data-dir", data});
    const Result r = RunGame(args);
    EXPECT_EQ(r.status, 1) << c.what << "\n" << r.err;
    const std::string lastLine = r.err.substr(r.err.rfind('\n', r.err.size() - 2) + 1);
    EXPECT_NE(lastLine.find("frostpeak: "), std::string::npos) << c.what << "\n" << r.err;
    EXPECT_NE(lastLine.find("missing.tmj"), std::string::npos) << c.what << "\n" << r.err;
  }
}

}  // namespace
}  // namespace apptest
