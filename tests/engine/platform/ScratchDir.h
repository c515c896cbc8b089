/*
 * Gives a test its own temporary directory and small helpers to write and read whole files as raw
 * bytes.
 */
#pragma once
// A fresh directory for one test, removed with everything in it afterwards.
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace testing_support {

class ScratchDir {
 public:
  // mkdtemp fills in the X characters in place, so it needs a writable string. If it fails, path_
  // stays empty.
  ScratchDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "frostpeak-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~ScratchDir() {
    // The error_code overload reports a failed removal without throwing, since an exception
    // leaving a destructor would end the program.
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  // A copy would remove the same directory a second time, possibly while the other object still
  // uses it.
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace testing_support
