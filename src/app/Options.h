#pragma once
// The command line of the game.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
  enum class Command {
    Play,
    Help,
    Version,
    SaveShow,
    SaveSet,
    SaveReset,
    StoreShow,
    StoreSet,
    StoreClear
  };
  Command command = Command::Play;
  std::string dataDir;  // empty: the per-user default
  std::string assetsDir;
  std::optional<uint64_t> seed;
  std::string scene = "Entry";
  bool headless = false;
  int frames = -1;  // -1: until the player quits
  std::string inputFile;
  std::string dumpFile;  // "-" for standard output
  std::string screenshotFile;
  int screenshotFrame = -1;  // -1: the last frame
  int screenshotWidth = 0;   // pixels; 0: the default 1068 x 600
  int screenshotHeight = 0;
  std::string ads;                       // how the local advertising service behaves (--ads)
  std::string startFloor;                // a floor number or "bonus"; empty: the level's start
  std::string levelPicture;              // a PNG of the whole level, written at the end of the run
  bool reducedMotion = false;            // the system asks for less motion (a browser's wish)
  std::vector<std::string> assignments;  // KEY=VALUE of save set / store set

  // save show and store show write nothing (not even the log), so they work on a data directory
  // that cannot be written.
  bool OnlyShows() const { return command == Command::SaveShow || command == Command::StoreShow; }
};

// Throws UsageError with the reason when the arguments make no sense.
struct UsageError {
  std::string reason;
};
Options ParseOptions(const std::vector<std::string>& args);
// --help's text (it opens with the version).
const char* UsageText();
// The game's version: the project's version in CMakeLists.txt, the one place it is set.
const char* VersionText();

}  // namespace app
