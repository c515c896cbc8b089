// The command line as players, level authors and tests use it.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/RunGame.h"

namespace apptest {
namespace {

TEST(CommandLine, HelpAndBadArguments) {
  Result help = RunGame({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("Usage:"), std::string::npos);
  // The help opens with the version, which --version alone prints.
  Result version = RunGame({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "frostpeak " FROSTPEAK_VERSION "\n");
  EXPECT_EQ(help.out.rfind(version.out.substr(0, version.out.size() - 1) + ": ", 0), 0u)
      << help.out;
  for (auto args : std::vector<std::vector<std::string>>{{"--bogus"},
                                                         {"--seed", "x"},
                                                         {"--headless"},
                                                         {"--frames", "-1"},
                                                         {"save", "wipe"},
                                                         {"store", "set"},
                                                         {"--screenshot-frame", "3"},
                                                         {"--screenshot", "x.png"},
                                                         {"--screenshot-size", "844x390"},
                                                         {"--input", "x.txt"}}) {
    Result r = RunGame(args);
    EXPECT_EQ(r.status, 2) << args[0];
    EXPECT_NE(r.err.find("Usage:"), std::string::npos) << args[0];
  }
}

TEST(CommandLine, SaveCommandsWriteAndReadTheRecord) {
  const std::string d = FreshDir("save_cmd");
  EXPECT_EQ(RunGame({"save", "show", "--data-dir", d}).status, 1);
  Result set =
      RunGame({"save", "set", "levelNo=4", "highScore=-12", "score=2147483647", "--data-dir", d});
  ASSERT_EQ(set.status, 0) << set.err;
  Result show = RunGame({"save", "show", "--data-dir", d});
  ASSERT_EQ(show.status, 0);
  auto j = nlohmann::json::parse(show.out);
  EXPECT_EQ(j["levelNo"], 4);
  EXPECT_EQ(j["highScore"], -12);
  EXPECT_EQ(j["score"], 2147483647);
  EXPECT_EQ(RunGame({"save", "set", "levelNo=x", "highScore=0", "score=0", "--data-dir", d}).status,
            2);
  EXPECT_EQ(RunGame({"save", "set", "levelNo=1", "--data-dir", d}).status, 2);
  EXPECT_EQ(RunGame({"save", "reset", "--data-dir", d}).status, 0);
  EXPECT_EQ(RunGame({"save", "show", "--data-dir", d}).status, 1);
}

// A disk that is full when the record is written: the size limit fails every write of the game's
// own files (it binds root too). Its output goes through a pipe, which the limit does not touch.
TEST(CommandLine, SaveSetOnAFullDiskSaysSoAndKeepsTheOldRecord) {
  const std::string d = FreshDir("save_full");
  ASSERT_EQ(
      RunGame({"save", "set", "levelNo=3", "highScore=30", "score=3", "--data-dir", d}).status, 0);
  const Result r = testsupport::RunProgram(
      "/bin/bash",
      {"-c", "set -o pipefail; (trap '' XFSZ; ulimit -f 0; exec \"$0\" \"$@\") 2>&1 | cat",
       FROSTPEAK_BINARY, "save", "set", "levelNo=4", "highScore=40", "score=4", "--data-dir", d});
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
  EXPECT_NE(r.out.find("Could not save progress to " + d + "/save.rag: cannot write"),
            std::string::npos)
      << r.out;
  auto show = nlohmann::json::parse(RunGame({"save", "show", "--data-dir", d}).out);
  EXPECT_EQ(show["levelNo"], 3);
}

// A FIFO in place of the save file or the log: nothing waits on it. The save is moved aside (not
// a record) and the game starts afresh; a log that is not a plain file is left out.
TEST(CommandLine, FifosInPlaceOfTheGamesFilesDoNotHangIt) {
  for (const char* name : {"save.rag", "frostpeak.log"}) {
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"save", "show"}, {"--headless", "--frames", "1"}}) {
      const std::string d = FreshDir("fifo");
      ASSERT_EQ(mkfifo((d + "/" + name).c_str(), 0644), 0);
      std::vector<std::string> args = {"10", FROSTPEAK_BINARY};
      args.insert(args.end(), command.begin(), command.end());
      args.insert(args.end(), {"--data-dir", d});
      const Result r = testsupport::RunProgram("/usr/bin/timeout", args);
      // save show finds no record in either case.
      EXPECT_EQ(r.status, command[0] == "save" ? 1 : 0) << name << " " << command[0] << "\n"
                                                        << r.err;
      if (command[0] != "save") {
        EXPECT_EQ(RunGame({"save", "show", "--data-dir", d}).status, 0) << name;
      }
    }
  }
}

TEST(CommandLine, StoreCommandsKeepIntegersAndTexts) {
  const std::string d = FreshDir("store_cmd");
  ASSERT_EQ(RunGame({"store", "set", "BrickCount=7", "PickUpName=Carrot", "Quoted=\"12\"",
                     "--data-dir", d})
                .status,
            0);
  auto j = nlohmann::json::parse(RunGame({"store", "show", "--data-dir", d}).out);
  EXPECT_EQ(j["BrickCount"], 7);
  EXPECT_EQ(j["PickUpName"], "Carrot");
  EXPECT_EQ(j["Quoted"], "12");
  EXPECT_EQ(RunGame({"store", "clear", "--data-dir", d}).status, 0);
  EXPECT_TRUE(nlohmann::json::parse(RunGame({"store", "show", "--data-dir", d}).out).empty());
}

TEST(CommandLine, ADamagedStoreNeitherStopsTheGameNorItsCommands) {
  for (const std::vector<std::string>& command :
       {std::vector<std::string>{"store", "clear"}, {"--headless", "--frames", "1"}}) {
    const std::string d = FreshDir("store_damaged");
    std::ofstream(d + "/store.sqlite", std::ios::binary) << std::string(4096, 'Z');
    std::vector<std::string> args = command;
    args.insert(args.end(), {"--data-dir", d});
    const Result r = RunGame(args);
    EXPECT_EQ(r.status, 0) << command[0] << "\n" << r.err;
    EXPECT_NE(r.err.find("could not be read; moved it to " + d + "/store.sqlite.unreadable-"),
              std::string::npos)
        << r.err;
  }
}

// What cannot be a script is refused in one short line, which ends the log too: a directory
// (played as no input before), a device that never ends, and a word of 10 MiB (copied whole into
// the line and the log before).
TEST(CommandLine, InputThatIsNoScriptIsRefusedInOneShortLine) {
  const std::string d = FreshDir("bad_input");
  std::ofstream(d + "/long.txt") << "0 press " << std::string(10 << 20, 'x') << "\n";
  const struct {
    std::string input;
    std::string says;
  } cases[] = {{d, d + ": cannot read the input script: is a directory"},
               {"/dev/zero", "/dev/zero: cannot read the input script: is not a regular file"},
               {d + "/long.txt", d + "/long.txt:1: unknown key 'xxxxxxxxxx"}};
  for (const auto& c : cases) {
    const std::string data = FreshDir("bad_input_data");
    const Result r =
        RunGame({"--headless", "--frames", "5", "--input", c.input, "--data-dir", data});
    EXPECT_EQ(r.status, 1) << c.input;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err.substr(0, 300);
    EXPECT_LT(r.err.size(), 300u) << r.err.substr(0, 300);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err.substr(0, 300);
    EXPECT_EQ(ReadAll(data + "/frostpeak.log"), r.err) << c.input;
  }
}

// Showing the save and the store writes nothing, so a data directory that cannot be written is no
// obstacle. Root may write anywhere: then the commands run as nobody, who may not.
TEST(CommandLine, ShowingWorksOnADataDirectoryThatCannotBeWritten) {
  const std::string d = FreshDir("read_only");
  ASSERT_EQ(
      RunGame({"save", "set", "levelNo=3", "highScore=30", "score=3", "--data-dir", d}).status, 0);
  ASSERT_EQ(RunGame({"store", "set", "adNo=1", "--data-dir", d}).status, 0);
  std::filesystem::remove(d + "/frostpeak.log");
  ASSERT_EQ(chmod(d.c_str(), 0555), 0);
  auto run = [&](std::vector<std::string> args) {
    args.insert(args.end(), {"--data-dir", d});
    if (geteuid() != 0) return RunGame(args);
    args.insert(args.begin(),
                {"--reuid=65534", "--regid=65534", "--clear-groups", FROSTPEAK_BINARY});
    return testsupport::RunProgram("/usr/bin/setpriv", args);
  };
  const Result save = run({"save", "show"});
  const Result store = run({"store", "show"});
  const Result write = run({"store", "set", "adNo=0"});
  chmod(d.c_str(), 0755);
  EXPECT_EQ(save.status, 0) << save.err;
  EXPECT_EQ(nlohmann::json::parse(save.out)["levelNo"], 3);
  EXPECT_EQ(store.status, 0) << store.err;
  EXPECT_EQ(nlohmann::json::parse(store.out), (nlohmann::json{{"adNo", 1}}));
  // Writing is still refused, saying why.
  EXPECT_EQ(write.status, 1);
  EXPECT_NE(write.err.find("is not writable"), std::string::npos) << write.err;
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(d))
    files.push_back(e.path().filename().string());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"save.rag", "store.sqlite"}));
}

TEST(CommandLine, ADanglingLinkAsTheDataDirectoryIsNamed) {
  const std::string d = FreshDir("dangling");
  std::filesystem::create_symlink(d + "/gone", d + "/data");
  for (const std::vector<std::string>& command :
       {std::vector<std::string>{"--headless", "--frames", "1"}, {"save", "show"}}) {
    std::vector<std::string> args = command;
    args.insert(args.end(), {"--data-dir", d + "/data"});
    const Result r = RunGame(args);
    EXPECT_EQ(r.status, 1) << command[0];
    EXPECT_EQ(r.err, "frostpeak: Data directory " + d + "/data is a symbolic link to " + d +
                         "/gone, which does not exist\n");
  }
}

// A writer killed mid-save leaves its temporary file: the game clears such files as it starts,
// not at its next save; one of a writer still running is left alone.
TEST(CommandLine, KilledWritersTemporariesGoAtTheStart) {
  const std::string d = FreshDir("temporaries");
  const pid_t ended = fork();
  if (ended == 0) std::_Exit(0);
  waitpid(ended, nullptr, 0);
  const std::string dead = d + "/save.rag.tmp-" + std::to_string(ended) + "-1";
  const std::string running = d + "/save.rag.tmp-" + std::to_string(getpid()) + "-1";
  std::ofstream(dead) << "cut short";
  std::ofstream(running) << "being written";
  ASSERT_EQ(RunGame({"save", "set", "levelNo=2", "highScore=0", "score=0", "--data-dir", d}).status,
            0);
  std::ofstream(dead) << "cut short";  // the command's write cleared it; it is killed again
  // Level 1 saves nothing until it is won.
  EXPECT_EQ(RunGame({"--headless", "--frames", "3", "--scene", "1", "--data-dir", d}).status, 0);
  EXPECT_FALSE(std::filesystem::exists(dead));
  EXPECT_TRUE(std::filesystem::exists(running));
}

TEST(CommandLine, HeadlessRunsAreDeterministicAndDumpTheirState) {
  const std::string d1 = FreshDir("det1"), d2 = FreshDir("det2");
  Result a =
      RunGame({"--headless", "--frames", "30", "--seed", "7", "--data-dir", d1, "--dump", "-"});
  Result b =
      RunGame({"--headless", "--frames", "30", "--seed", "7", "--data-dir", d2, "--dump", "-"});
  ASSERT_EQ(a.status, 0) << a.err;
  auto ja = nlohmann::json::parse(a.out), jb = nlohmann::json::parse(b.out);
  EXPECT_EQ(ja["scene"], "Entry");
  EXPECT_EQ(ja["frames"], 30);
  // The entry menu's holder wrote the first record of a new device.
  EXPECT_EQ(ja["save"], (nlohmann::json{{"levelNo", 1}, {"highScore", 0}, {"score", 0}}));
  EXPECT_TRUE(ja["values"].contains("timer"));
  EXPECT_EQ(ja["objects"], jb["objects"]);
}

// A screenshot whose frame the run never reaches (it has fewer frames, or quits first) is a
// failure to say, not a silent success.
TEST(CommandLine, AScreenshotThatIsNeverTakenIsAnError) {
  const std::string d = FreshDir("shot_missed");
  std::ofstream(d + "/quit.txt") << "2 quit\n";
  for (const std::vector<std::string>& extra :
       {std::vector<std::string>{"--frames", "5", "--screenshot-frame", "9"},
        {"--frames", "20", "--input", d + "/quit.txt"}}) {
    std::vector<std::string> args = {"--headless", "--data-dir", d, "--screenshot", d + "/s.png"};
    args.insert(args.end(), extra.begin(), extra.end());
    const Result r = RunGame(args);
    EXPECT_EQ(r.status, 1) << extra[1];
    EXPECT_NE(r.err.find("no screenshot written"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(d + "/s.png"));
  }
}

// A screenshot of any size: the PNG has that size; a size that is no WIDTHxHEIGHT is refused.
TEST(CommandLine, AScreenshotCanBeOfAnySize) {
  const std::string d = FreshDir("shot_size");
  const Result r = RunGame({"--headless", "--frames", "2", "--scene", "1", "--data-dir", d,
                            "--screenshot", d + "/s.png", "--screenshot-size", "844x390"});
  ASSERT_EQ(r.status, 0) << r.err;
  SDL_Surface* shot = IMG_Load((d + "/s.png").c_str());
  ASSERT_NE(shot, nullptr) << IMG_GetError();
  EXPECT_EQ(shot->w, 844);
  EXPECT_EQ(shot->h, 390);
  SDL_FreeSurface(shot);
  for (const char* bad : {"844", "844x", "x390", "844x390x2", "8x390", "844x-390", "844 x 390"}) {
    const Result refused = RunGame({"--headless", "--frames", "2", "--data-dir", d, "--screenshot",
                                    d + "/t.png", "--screenshot-size", bad});
    EXPECT_EQ(refused.status, 2) << bad;
    EXPECT_NE(refused.err.find("--screenshot-size"), std::string::npos) << refused.err;
  }
}

TEST(CommandLine, ABrokenSceneGivesOneLineAndAnErrorStatus) {
  const std::string assets = FreshDir("assets_bad");
  std::filesystem::create_directories(assets + "/scenes");
  std::filesystem::copy_file(std::string(FROSTPEAK_ASSET_DIR) + "/settings.json",
                             assets + "/settings.json");
  std::ofstream(assets + "/scenes/Entry.json")
      << R"({"objects": [{"name": "Holder", "components": [{"kind": "SaveManager", "levelNo": "one"}]}]})";
  const std::string data = FreshDir("bad_data");
  Result r = RunGame({"--headless", "--frames", "1", "--assets", assets, "--data-dir", data});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(
      r.err.find("Entry.json: object \"Holder\": field SaveManager.levelNo: expected an integer"),
      std::string::npos)
      << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  // The same line ends the game's log.
  EXPECT_EQ(ReadAll(data + "/frostpeak.log"), r.err);
}

TEST(CommandLine, ASoundDeviceThatWillNotOpenIsWrittenToTheLog) {
  // A window run on SDL's dummy video with a sound driver that does not exist.
  const char* before = getenv("SDL_AUDIODRIVER");
  const std::string kept = before ? before : "";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  const std::string data = FreshDir("no_sound");
  const Result r = RunGame({"--frames", "3", "--data-dir", data});
  if (before)
    setenv("SDL_AUDIODRIVER", kept.c_str(), 1);
  else
    unsetenv("SDL_AUDIODRIVER");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(ReadAll(data + "/frostpeak.log").find("Sound is off: "), std::string::npos) << r.err;
}

// SDL's offscreen video draws through OpenGL where the system has it: textures destroyed after SDL
// has quit call into a library already let go, and the game crashed on its way out.
// Under the sanitizers the leak check stays off for this run: the system's OpenGL (Mesa's EGL)
// leaves allocations of its own behind when SDL lets it go.
TEST(CommandLine, AWindowRunOnOffscreenVideoEndsCleanly) {
  const char* before = getenv("SDL_VIDEODRIVER");
  const std::string kept = before ? before : "";
  const char* asanBefore = getenv("ASAN_OPTIONS");
  const std::string asanKept = asanBefore ? asanBefore : "";
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("ASAN_OPTIONS", (asanKept + (asanKept.empty() ? "" : ":") + "detect_leaks=0").c_str(), 1);
  const Result r = RunGame({"--frames", "3", "--data-dir", FreshDir("offscreen")});
  if (before)
    setenv("SDL_VIDEODRIVER", kept.c_str(), 1);
  else
    unsetenv("SDL_VIDEODRIVER");
  if (asanBefore)
    setenv("ASAN_OPTIONS", asanKept.c_str(), 1);
  else
    unsetenv("ASAN_OPTIONS");
  EXPECT_EQ(r.status, 0) << r.err;
}

}  // namespace
}  // namespace apptest
