// One game per data directory: a second one is refused with one line, and the lock goes with the
// process that held it, however it ended.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "app/RunGame.h"
#include "engine/platform/DataDirLock.h"

namespace apptest {
namespace {

bool LockIsHeld(const std::string& dataDir) {
  const int fd = ::open(engine::DataDirLock::FilePath(dataDir).c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
  ::close(fd);
  return held;
}

TEST(DataDirLock, ASecondGameOnTheSameDataIsRefusedUntilTheFirstIsGone) {
  const std::string d = FreshDir("lock");
  ASSERT_EQ(RunGame({"save", "set", "levelNo=2", "highScore=0", "score=0", "--data-dir", d}).status,
            0);
  std::string program = FROSTPEAK_BINARY;
  std::vector<std::string> args = {program, "--headless", "--frames", "100000000", "--data-dir", d};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  pid_t first = 0;
  ASSERT_EQ(posix_spawn(&first, program.c_str(), &fa, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&fa);
  for (int i = 0; i < 400 && !LockIsHeld(d); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  ASSERT_TRUE(LockIsHeld(d));

  const Result second = RunGame({"--headless", "--frames", "1", "--data-dir", d});
  EXPECT_EQ(second.status, 1);
  EXPECT_EQ(second.err, "frostpeak: Another game is running on the data directory " + d +
                            "; close it first, or use --data-dir DIR\n");
  // Commands that only read or write one file stay open to the player meanwhile.
  EXPECT_EQ(RunGame({"save", "show", "--data-dir", d}).status, 0);

  ::kill(first, SIGKILL);
  ::waitpid(first, nullptr, 0);
  const Result after = RunGame({"--headless", "--frames", "1", "--data-dir", d});
  EXPECT_EQ(after.status, 0) << after.err;
}

}  // namespace
}  // namespace apptest
