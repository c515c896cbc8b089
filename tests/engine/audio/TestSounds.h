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

// The fields of a WAV file's format chunk, each to be set as a test wants it: 16-bit mono PCM at
// 44100 Hz by default.
struct WavFormat {
  uint32_t encoding = 1;  // 1 PCM, 3 IEEE float, 0xFFFE extensible
  uint32_t channels = 1;
  uint32_t rate = 44100;
  uint32_t bits = 16;
  uint32_t align = 2;
  int extraBytes = -1;  // the size of the extension after the 16 bytes; -1 for none
};

inline std::vector<unsigned char> WavOf(const WavFormat& f, uint32_t dataBytes) {
  std::vector<unsigned char> fmt;
  Put16(fmt, f.encoding);
  Put16(fmt, f.channels);
  Put32(fmt, f.rate);
  Put32(fmt, f.rate * f.align);
  Put16(fmt, f.align);
  Put16(fmt, f.bits);
  if (f.extraBytes >= 0) {
    Put16(fmt, static_cast<uint32_t>(f.extraBytes));
    fmt.resize(fmt.size() + static_cast<size_t>(f.extraBytes));
  }
  std::vector<unsigned char> b;
  PutText(b, "RIFF");
  Put32(b, static_cast<uint32_t>(4 + 8 + fmt.size() + 8 + dataBytes));
  PutText(b, "WAVEfmt ");
  Put32(b, static_cast<uint32_t>(fmt.size()));
  b.insert(b.end(), fmt.begin(), fmt.end());
  PutText(b, "data");
  Put32(b, dataBytes);
  for (uint32_t i = 0; i < dataBytes; ++i) b.push_back(static_cast<unsigned char>(i * 7));
  return b;
}

// Writes the checksum of the Ogg page that starts at `at` anew, after a test changed its bytes.
inline void FixOggChecksum(std::vector<unsigned char>& ogg, size_t at) {
  size_t size = 27 + ogg[at + 26];
  for (size_t i = 0; i < ogg[at + 26]; ++i) size += ogg[at + 27 + i];
  for (size_t i = 22; i < 26; ++i) ogg[at + i] = 0;
  uint32_t crc = 0;
  for (size_t i = 0; i < size; ++i) {
    crc ^= static_cast<uint32_t>(ogg[at + i]) << 24;
    for (int k = 0; k < 8; ++k) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04c11db7u : crc << 1;
  }
  for (size_t i = 0; i < 4; ++i) ogg[at + 22 + i] = static_cast<unsigned char>(crc >> (8 * i));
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
