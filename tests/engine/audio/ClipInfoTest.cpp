#include "engine/audio/ClipInfo.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/audio/TestSounds.h"

namespace engine::audio {
namespace {

using testsounds::Put32;
using testsounds::PutText;

// The body goes out as one segment with a one-byte length, so it must stay under 255 bytes. The
// sample position takes eight bytes, low half first.
std::vector<unsigned char> OggPage(int type, uint64_t granule,
                                   const std::vector<unsigned char>& body) {
  std::vector<unsigned char> b;
  PutText(b, "OggS");
  b.push_back(0);
  b.push_back(static_cast<unsigned char>(type));
  Put32(b, static_cast<uint32_t>(granule));
  Put32(b, static_cast<uint32_t>(granule >> 32));
  Put32(b, 7);  // stream serial
  Put32(b, 0);  // page sequence
  Put32(b, 0);  // checksum (not checked)
  b.push_back(1);
  b.push_back(static_cast<unsigned char>(body.size()));
  b.insert(b.end(), body.begin(), body.end());
  return b;
}

std::vector<unsigned char> Ogg(const char* codec, int rate, uint64_t lastGranule) {
  std::vector<unsigned char> ident;
  PutText(ident, codec);
  Put32(ident, 0);     // version
  ident.push_back(2);  // channels
  Put32(ident, static_cast<uint32_t>(rate));
  for (int i = 0; i < 14; ++i) ident.push_back(0);
  auto file = OggPage(2, 0, ident);
  auto middle = OggPage(0, ~uint64_t(0), {1, 2, 3});
  auto last = OggPage(4, lastGranule, {4, 5, 6});
  file.insert(file.end(), last.begin(), last.end());
  // A page with no sample position after the last real one is skipped over.
  file.insert(file.end(), middle.begin(), middle.end());
  return file;
}

TEST(ClipInfo, WavLengthComesFromDataSizeAndFormat) {
  auto dir = testsounds::Folder();
  // 22050 frames at 44100 Hz and 11025 frames at 22050 Hz both last 0.5 s. Counting the stereo
  // file's samples instead of its frames would give 1 s.
  testsounds::Write(dir / "mono.wav", testsounds::Wav(22050, 1));
  testsounds::Write(dir / "stereo.wav", testsounds::Wav(11025, 2, 22050));
  // A data size larger than the file (left unset by a streaming writer) is bounded by the file.
  testsounds::Write(dir / "open.wav", testsounds::Wav(4410, 1, 44100, 0xffffffff));

  ClipInfo mono = ReadClipInfo((dir / "mono.wav").string());
  EXPECT_DOUBLE_EQ(mono.seconds, 0.5);
  EXPECT_EQ(mono.channels, 1);
  EXPECT_EQ(mono.sampleRate, 44100);
  EXPECT_DOUBLE_EQ(ReadClipInfo((dir / "stereo.wav").string()).seconds, 0.5);
  EXPECT_DOUBLE_EQ(ReadClipInfo((dir / "open.wav").string()).seconds, 0.1);
}

TEST(ClipInfo, OggVorbisLengthComesFromLastSamplePosition) {
  auto dir = testsounds::Folder();
  testsounds::Write(dir / "theme.ogg", Ogg("\x01vorbis", 44100, 3 * 44100));
  ClipInfo info = ReadClipInfo((dir / "theme.ogg").string());
  EXPECT_DOUBLE_EQ(info.seconds, 3.0);
  EXPECT_EQ(info.sampleRate, 44100);
  EXPECT_EQ(info.channels, 2);
}

TEST(ClipInfo, UnreadableFilesNameTheFileAndTheProblem) {
  auto dir = testsounds::Folder();
  auto noData = testsounds::Wav(10);
  noData.resize(12 + 12 + 24);  // RIFF header, LIST chunk, fmt chunk
  testsounds::Write(dir / "nodata.wav", noData);
  testsounds::Write(dir / "text.wav", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'});
  testsounds::Write(dir / "opus.ogg", Ogg("OpusHead", 48000, 48000));

  struct Case {
    const char* file;
    const char* problem;
  } cases[] = {
      {"missing.wav", "cannot be read: No such file or directory"},
      {".", "cannot be read: is a directory"},
      {"nodata.wav", "has no data chunk"},
      {"text.wav", "is neither a WAV nor an Ogg file"},
      {"opus.ogg", "not Vorbis"},
  };
  for (const Case& c : cases) {
    std::string file = (dir / c.file).string();
    try {
      ReadClipInfo(file);
      ADD_FAILURE() << c.file << " was read";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
    }
  }
}

TEST(ClipInfo, AssetFileJoinsRootAndPath) {
  EXPECT_EQ(AssetFile("/a/assets", "sounds/x.wav"), "/a/assets/sounds/x.wav");
  EXPECT_EQ(AssetFile("/a/assets/", "sounds/x.wav"), "/a/assets/sounds/x.wav");
  // An empty root adds no slash, which would turn the relative path into an absolute one.
  EXPECT_EQ(AssetFile("", "sounds/x.wav"), "sounds/x.wav");
}

}  // namespace
}  // namespace engine::audio
