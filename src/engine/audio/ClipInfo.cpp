#include "engine/audio/ClipInfo.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <vector>

#include "engine/platform/Files.h"

namespace engine::audio {
namespace {

uint32_t Le32(const unsigned char* p) {
  // Each byte is widened before its shift; as a plain int, a top byte of 128 or more would be
  // shifted into the sign bit.
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t Le16(const unsigned char* p) {
  return uint16_t(p[0] | p[1] << 8);
}
uint64_t Le64(const unsigned char* p) {
  return uint64_t(Le32(p)) | uint64_t(Le32(p + 4)) << 32;
}

[[noreturn]] void Fail(const std::string& file, const std::string& problem) {
  throw std::runtime_error("sound file '" + file + "': " + problem);
}

// The file's bytes from offset on, at most count of them.
std::vector<unsigned char> ReadAt(const std::vector<uint8_t>& in, uint64_t offset, size_t count) {
  if (offset >= in.size()) return {};
  const size_t n = static_cast<size_t>(std::min<uint64_t>(count, in.size() - offset));
  return std::vector<unsigned char>(in.begin() + static_cast<std::ptrdiff_t>(offset),
                                    in.begin() + static_cast<std::ptrdiff_t>(offset + n));
}

ClipInfo ReadWav(const std::vector<uint8_t>& in, uint64_t fileSize, const std::string& file) {
  ClipInfo info;
  uint32_t byteRate = 0;
  bool haveFormat = false;
  uint64_t offset = 12;
  while (offset + 8 <= fileSize) {
    auto head = ReadAt(in, offset, 8);
    if (head.size() < 8) break;
    uint32_t size = Le32(&head[4]);
    uint64_t body = offset + 8;
    if (std::memcmp(head.data(), "fmt ", 4) == 0) {
      auto fmt = ReadAt(in, body, 16);
      if (fmt.size() < 16) Fail(file, "WAV format chunk is cut short");
      uint16_t encoding = Le16(&fmt[0]);
      if (encoding != 1 && encoding != 3 && encoding != 0xFFFE)
        Fail(file, "WAV encoding " + std::to_string(encoding) + " is not PCM");
      info.channels = Le16(&fmt[2]);
      info.sampleRate = static_cast<int>(Le32(&fmt[4]));
      byteRate = Le32(&fmt[8]);
      haveFormat = true;
    } else if (std::memcmp(head.data(), "data", 4) == 0) {
      if (!haveFormat) Fail(file, "WAV data comes before its format");
      if (byteRate == 0) Fail(file, "WAV format has a byte rate of 0");
      // Streams written on the fly may leave the size unset; the file's end bounds it.
      uint64_t bytes = std::min<uint64_t>(size, fileSize - body);
      info.seconds = double(bytes) / double(byteRate);
      return info;
    }
    offset = body + size + (size & 1);
  }
  Fail(file, haveFormat ? "WAV file has no data chunk" : "WAV file has no format chunk");
}

ClipInfo ReadOgg(const std::vector<uint8_t>& in, uint64_t fileSize, const std::string& file) {
  ClipInfo info;
  auto first = ReadAt(in, 0, 27 + 255 + 16);
  if (first.size() < 28) Fail(file, "Ogg page is cut short");
  size_t segments = first[26];
  size_t packet = 27 + segments;
  if (first.size() < packet + 16 || std::memcmp(&first[packet], "\x01vorbis", 7) != 0)
    Fail(file, "Ogg stream is not Vorbis");
  info.channels = first[packet + 11];
  info.sampleRate = static_cast<int>(Le32(&first[packet + 12]));
  if (info.sampleRate <= 0) Fail(file, "Vorbis header has a sample rate of 0");

  // The last page's granule position is the stream's length in samples; a page is < 64 KiB.
  uint64_t tailSize = std::min<uint64_t>(fileSize, 65536 + 27);
  auto tail = ReadAt(in, fileSize - tailSize, static_cast<size_t>(tailSize));
  for (size_t end = tail.size(); end >= 14; --end) {
    size_t i = end - 14;
    if (std::memcmp(&tail[i], "OggS", 4) == 0 && tail[i + 4] == 0) {
      uint64_t granule = Le64(&tail[i + 6]);
      if (granule != ~uint64_t(0)) {
        info.seconds = double(granule) / double(info.sampleRate);
        return info;
      }
    }
  }
  Fail(file, "Ogg stream has no page with a sample position");
}

}  // namespace

ClipInfo ReadClipInfo(const std::string& file) {
  std::string why;
  const std::optional<std::vector<uint8_t>> bytes = ReadWholeFile(file, kMaxSoundFileBytes, &why);
  if (!bytes) Fail(file, "cannot be read: " + why);
  const std::vector<uint8_t>& in = *bytes;
  const uint64_t fileSize = in.size();
  auto magic = ReadAt(in, 0, 12);
  if (magic.size() >= 12 && std::memcmp(magic.data(), "RIFF", 4) == 0 &&
      std::memcmp(&magic[8], "WAVE", 4) == 0)
    return ReadWav(in, fileSize, file);
  if (magic.size() >= 4 && std::memcmp(magic.data(), "OggS", 4) == 0)
    return ReadOgg(in, fileSize, file);
  Fail(file, "is neither a WAV nor an Ogg file");
}

std::string AssetFile(const std::string& assetsRoot, const std::string& assetPath) {
  // The roots "assets" and "assets/" both give "assets/sounds/x.wav".
  if (assetsRoot.empty()) return assetPath;
  if (assetsRoot.back() == '/') return assetsRoot + assetPath;
  return assetsRoot + "/" + assetPath;
}

}  // namespace engine::audio
