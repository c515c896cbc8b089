#pragma once
// Small sound files written on the fly for the audio tests, in a folder of their own.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/TempFolders.h"

namespace testsounds {

inline void Put16(std::vector<unsigned char>& b, uint32_t v) {
  b.push_back(v & 0xff);
  b.push_back((v >> 8) & 0xff);
}
inline void Put32(std::vector<unsigned char>& b, uint32_t v) {
  Put16(b, v & 0xffff);
  Put16(b, v >> 16);
}
inline void PutText(std::vector<unsigned char>& b, const char* s) {
  while (*s) b.push_back(static_cast<unsigned char>(*s++));
}

// A 16-bit PCM WAV of a quiet square wave. `declaredBytes` overrides the data chunk's size field.
inline std::vector<unsigned char> Wav(int frames, int channels = 1, int rate = 44100,
                                      int64_t declaredBytes = -1) {
  uint32_t dataBytes = static_cast<uint32_t>(frames * channels * 2);
  std::vector<unsigned char> b;
  PutText(b, "RIFF");
  Put32(b, 36 + dataBytes);
  PutText(b, "WAVE");
  PutText(b, "LIST");  // a chunk the reader must step over
  Put32(b, 4);
  PutText(b, "INFO");
  PutText(b, "fmt ");
  Put32(b, 16);
  Put16(b, 1);
  Put16(b, static_cast<uint32_t>(channels));
  Put32(b, static_cast<uint32_t>(rate));
  Put32(b, static_cast<uint32_t>(rate * channels * 2));
  Put16(b, static_cast<uint32_t>(channels * 2));
  Put16(b, 16);
  PutText(b, "data");
  Put32(b, declaredBytes >= 0 ? static_cast<uint32_t>(declaredBytes) : dataBytes);
  for (int i = 0; i < frames * channels; ++i) Put16(b, (i / 50) % 2 ? 0x0400 : 0xfc00);
  return b;
}

inline void Write(const std::filesystem::path& file, const std::vector<unsigned char>& bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// A fresh folder for the running test, under the test temp directory.
inline std::filesystem::path Folder() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  auto dir =
      std::filesystem::path(::testing::TempDir()) / ("frostpeak-" + std::to_string(getpid()) + "-" +
                                                     info->test_suite_name() + "-" + info->name());
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  testsupport::TempFolders::Remember(dir);
  return dir;
}

}  // namespace testsounds
