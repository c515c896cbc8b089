// A full disk loses nothing that was already saved, and the player is told. The disk is made full
// without root: the game runs with tools/fp-full-disk preloaded, which answers ENOSPC, as a full
// file system does, to every write that would need a block the files of the data directory do
// not have (see FullDisk.cpp). Space coming back is played in process, where the file size limit
// can be lifted at a given frame.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/Options.h"
#include "app/RunGame.h"
#include "app/Session.h"
#include "engine/core/Engine.h"
#include "flow/SaveData.h"
#include "support/TempFolders.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;

const std::string kWin = std::string(FROSTPEAK_TEST_DIR) + "/recordings/level1-win.txt";

// The game's own binary with the full disk preloaded for the files under dataDir.
Result RunOnAFullDisk(const std::string& dataDir, std::vector<std::string> args) {
  const char* asan = getenv("ASAN_OPTIONS");
  const std::string asanKept = asan ? asan : "";
  setenv("FROSTPEAK_FULL_DISK", dataDir.c_str(), 1);
  setenv("LD_PRELOAD", FROSTPEAK_FULL_DISK, 1);
  // The sanitizers' runtime wants to be the first library; the full disk is, and holds no memory.
  setenv("ASAN_OPTIONS", (asanKept + (asan ? ":" : "") + "verify_asan_link_order=0").c_str(), 1);
  args.insert(args.end(), {"--data-dir", dataDir});
  const Result r = RunGame(args);
  unsetenv("LD_PRELOAD");
  unsetenv("FROSTPEAK_FULL_DISK");
  if (asan)
    setenv("ASAN_OPTIONS", asanKept.c_str(), 1);
  else
    unsetenv("ASAN_OPTIONS");
  return r;
}

// A data directory as a player's is between two runs: a save at level 1 and a cleanly closed
// store (the game has run once).
std::string PlayedDataDir(const std::string& name) {
  const std::string d = FreshDir(name);
  EXPECT_EQ(RunGame({"save", "set", "levelNo=1", "highScore=0", "score=0", "--data-dir", d}).status,
            0);
  EXPECT_EQ(RunGame({"--headless", "--frames", "2", "--data-dir", d}).status, 0);
  return d;
}

std::string TextOf(const nlohmann::json& dump, const std::string& path) {
  for (const auto& o : dump["objects"])
    if (o["path"] == path) return o["components"]["TextLabel"]["text"].get<std::string>();
  return "(no " + path + ")";
}

TEST(FullDisk, TheGameStartsAndSaysTheDiskIsFull) {
  const struct {
    const char* what;
    std::string dataDir;
    const char* storeLine;
  } cases[] = {
      {"a cleanly closed store", PlayedDataDir("full_played"),
       "cannot be opened as usual (cannot make its table: the disk is full); opened it with its "
       "journal in memory"},
      {"a new data directory", FreshDir("full_new"),
       "cannot be opened (cannot make its table: the disk is full); keeping its values in memory"},
  };
  for (const auto& c : cases) {
    const Result r = RunOnAFullDisk(c.dataDir, {"--headless", "--frames", "60"});
    EXPECT_EQ(r.status, 0) << c.what << "\n" << r.err;
    EXPECT_NE(r.err.find(c.storeLine), std::string::npos) << c.what << "\n" << r.err;
    EXPECT_EQ(r.err.find("I/O error"), std::string::npos) << c.what << "\n" << r.err;
  }
}

// The probe's run (102 of 476 kills in that stretch found a record in between; here nothing can
// be written at all): the tally counts the level as played, the next level follows, the player is
// told, and the record saved before is as it was.
TEST(FullDisk, AWonLevelIsCountedAndTheNextPlayedThoughNothingCanBeSaved) {
  const std::string d = PlayedDataDir("full_win");
  const std::string before = ReadAll(d + "/save.rag");
  // The win is saved at the catch: the player is told at once.
  const Result caught = RunOnAFullDisk(d, {"--headless", "--frames", "1600", "--seed", "1",
                                           "--scene", "1", "--input", kWin, "--dump", "-"});
  ASSERT_EQ(caught.status, 0) << caught.err;
  EXPECT_EQ(nlohmann::json::parse(caught.out).value("notice", ""), "DISK FULL: PROGRESS NOT SAVED");

  const Result tally = RunOnAFullDisk(d, {"--headless", "--frames", "2050", "--seed", "1",
                                          "--scene", "1", "--input", kWin, "--dump", "-"});
  ASSERT_EQ(tally.status, 0) << tally.err;
  const auto dump = nlohmann::json::parse(tally.out);
  ASSERT_EQ(dump["scene"], "LevelEndScene");
  EXPECT_EQ(TextOf(dump, "Canvas/Mountain"), "MOUNTAIN 01");
  EXPECT_EQ(TextOf(dump, "Canvas/Rows/Brick/Value"), "10x15");
  EXPECT_EQ(TextOf(dump, "Canvas/Rows/Total/Value"), "3150");
  EXPECT_EQ(TextOf(dump, "Canvas/GrandTotal/Value"), "3150");
  EXPECT_EQ(dump["save"], (nlohmann::json{{"levelNo", 1}, {"highScore", 0}, {"score", 0}}));
  EXPECT_NE(tally.err.find("Could not save progress to " + d + "/save.rag: cannot write " + d +
                           "/save.rag.tmp-"),
            std::string::npos)
      << tally.err;
  EXPECT_NE(tally.err.find("No space left on device; keeping it to try again"), std::string::npos);
  // What could not be saved by the run's end is among its last words.
  EXPECT_NE(
      tally.err.find("Progress could not be saved to " + d + "/save.rag before the game ended"),
      std::string::npos)
      << tally.err;

  const Result next = RunOnAFullDisk(d, {"--headless", "--frames", "2600", "--seed", "1", "--scene",
                                         "1", "--input", kWin, "--dump", "-"});
  ASSERT_EQ(next.status, 0) << next.err;
  EXPECT_EQ(nlohmann::json::parse(next.out)["scene"], "2");
  EXPECT_EQ(ReadAll(d + "/save.rag"), before);
  for (const auto& e : fs::directory_iterator(d))
    EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
}

// Space comes back in the tally, after every write of the win was refused: within two seconds the
// record the whole run ends with is on disk, and so are the store's values. The file size limit
// (here 0: no file may grow) stands for the full disk; the exit code says which check failed.
[[noreturn]] void WinThenFreeSpace(const std::string& dataDir, const game::GameData& expected) {
  std::signal(SIGXFSZ, SIG_IGN);
  auto limit = [](rlim_t bytes) {
    rlimit l{};
    getrlimit(RLIMIT_FSIZE, &l);
    l.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &l);
  };
  app::Options o;
  o.headless = true;
  o.frames = 2200;
  o.seed = 1;
  o.scene = "1";
  o.inputFile = kWin;
  o.assetsDir = FROSTPEAK_ASSET_DIR;
  int frame = 0;
  int savedWhileFull = 0;
  app::HeadlessProbe probe;
  probe.frame = [&](const app::FrameCost&, engine::Engine&) {
    if (++frame != 2050) return;
    savedWhileFull = game::SaveData::LoadGame(dataDir) == expected ? 1 : 0;
    limit(RLIM_INFINITY);
  };
  limit(0);
  int failed = 0;
  if (app::RunHeadless(o, dataDir, &probe) != 0)
    failed = 1;
  else if (savedWhileFull)
    failed = 2;
  else if (game::SaveData::LoadGame(dataDir) != expected)
    failed = 3;
  if (failed == 0)
    testsupport::TempFolders::RemoveNow();  // kept after a failure, to be looked into
  std::_Exit(failed);
}

TEST(FullDisk, WhatCouldNotBeSavedIsWrittenWhenSpaceReturns) {
  // What the same run saves on a disk with room.
  const std::string roomy = PlayedDataDir("roomy");
  ASSERT_EQ(RunGame({"--headless", "--frames", "2200", "--seed", "1", "--scene", "1", "--input",
                     kWin, "--data-dir", roomy})
                .status,
            0);
  const auto expected = game::SaveData::LoadGame(roomy);
  ASSERT_TRUE(expected);
  ASSERT_EQ(expected->levelNo, 2);
  const std::string d = PlayedDataDir("space_returns");
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(WinThenFreeSpace(d, *expected), testing::ExitedWithCode(0),
              "Saved progress to .*/save.rag after all");
}

}  // namespace
}  // namespace apptest
