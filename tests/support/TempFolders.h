#pragma once
// Folders the tests make under the test temp directory, removed when the test program ends with
// every test passed; after a failure they stay, to be looked into.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace testsupport {

class TempFolders {
 public:
  static void Remember(const std::filesystem::path& dir) { All().dirs_.push_back(dir); }
  // A death test's child, run from its test's start in a process of its own, makes folders of
  // its own and leaves by _Exit, past the removal at the end: it removes them first.
  static void RemoveNow() { All().RemoveAll(); }

 private:
  static TempFolders& All() {
    static TempFolders folders;
    return folders;
  }
  // GoogleTest's own record of the run is never destroyed, so it can still be asked here.
  ~TempFolders() {
    if (::testing::UnitTest::GetInstance()->Passed()) RemoveAll();
  }
  void RemoveAll() {
    for (const auto& d : dirs_) {
      std::error_code ignored;
      std::filesystem::remove_all(d, ignored);
    }
    dirs_.clear();
  }
  std::vector<std::filesystem::path> dirs_;
};

}  // namespace testsupport
