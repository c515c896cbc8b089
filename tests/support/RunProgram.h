#pragma once
// Runs one of the project's programs with arguments (no shell) and gives its exit status and
// output, and the small file helpers such runs need.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempFolders.h"

namespace testsupport {

struct ProgramRun {
  int status = -1;
  std::string out, err;
};

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A program built beside the game ("frostpeak-level", "fp-paint").
inline std::string ProgramPath(const std::string& name) {
  return (std::filesystem::path(FROSTPEAK_BINARY).parent_path() / name).string();
}

// Its standard output and error go to temporary files, read back once it has ended; a program
// killed by a signal gives 128 plus the signal's number.
inline ProgramRun RunProgram(const std::string& program, std::vector<std::string> args) {
  static int serial = 0;
  const std::string base =
      ::testing::TempDir() + "/fp_run_" + std::to_string(getpid()) + "_" + std::to_string(serial++);
  const std::string outPath = base + ".out", errPath = base + ".err";
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&fa, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  args.insert(args.begin(), program);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  ProgramRun r;
  if (posix_spawn(&pid, program.c_str(), &fa, nullptr, argv.data(), environ) == 0) {
    int st = 0;
    waitpid(pid, &st, 0);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  }
  posix_spawn_file_actions_destroy(&fa);
  r.out = ReadAll(outPath);
  r.err = ReadAll(errPath);
  std::filesystem::remove(outPath);
  std::filesystem::remove(errPath);
  return r;
}

// An empty folder of the test's own, made anew.
inline std::string FreshDir(const std::string& name) {
  const std::string d = ::testing::TempDir() + "/fp_" + name + "_" + std::to_string(getpid());
  std::filesystem::remove_all(d);
  std::filesystem::create_directories(d);
  TempFolders::Remember(d);
  return d;
}

}  // namespace testsupport
