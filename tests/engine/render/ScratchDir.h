/*
 * Names a directory after the running test and the process, empties it on construction and deletes
 * it on destruction, so whatever Write puts there lasts only as long as the object.
 */
#pragma once
// A fresh directory under the system temp folder for one test, removed afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace engine::render::testing {

class ScratchDir {
 public:
  ScratchDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Keep one object at a time per test: a second computes the same path, and its constructor
    // would wipe the first one's files.
    const std::string name = std::string(info ? info->test_suite_name() : "test") + "_" +
                             (info ? info->name() : "") + "_" + std::to_string(::getpid());
    path_ = std::filesystem::temp_directory_path() / ("frostpeak_" + name);
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchDir() {
    std::error_code ignored;
    // This overload reports a filesystem failure through its argument, because an exception
    // leaving a destructor ends the program.
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }

  void Write(const std::string& relative, const std::string& text) const {
    const auto file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace engine::render::testing
