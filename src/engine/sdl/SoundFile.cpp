#include "engine/sdl/SoundFile.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <array>
#include <cstring>
#include <optional>
#include <stdexcept>

#include "engine/platform/Files.h"

namespace engine::sdl {
namespace {

[[noreturn]] void Fail(const std::string& file, const std::string& why) {
  throw std::runtime_error(file + ": " + why);
}

// The mixer converts every clip to the device's format with SDL's converter, which refuses what
// it cannot convert (more than eight channels, rates beyond its reach).
void CheckConversion(const std::string& file, SDL_AudioFormat format, int channels, int rate) {
  SDL_AudioCVT cvt;
  if (channels < 0 || channels > 255 ||
      SDL_BuildAudioCVT(&cvt, format, static_cast<Uint8>(channels), rate, MIX_DEFAULT_FORMAT,
                        kMixChannels, kMixFrequency) < 0)
    Fail(file, SDL_GetError());
}

void CheckWav(const std::string& file, const std::vector<uint8_t>& bytes) {
  SDL_AudioSpec spec;
  Uint8* samples = nullptr;
  Uint32 length = 0;
  SDL_RWops* in = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!SDL_LoadWAV_RW(in, 1, &spec, &samples, &length)) Fail(file, SDL_GetError());
  SDL_FreeWAV(samples);
  CheckConversion(file, spec.format, spec.channels, spec.freq);
}

uint32_t Le32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The Ogg page checksum: CRC-32 of polynomial 0x04c11db7, not reflected, starting from 0, over the
// page with its checksum field read as 0.
uint32_t PageCrc(const uint8_t* page, size_t size) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t r = i << 24;
      for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : r << 1;
      t[i] = r;
    }
    return t;
  }();
  uint32_t crc = 0;
  for (size_t i = 0; i < size; ++i) {
    const uint8_t b = i >= 22 && i < 26 ? 0 : page[i];
    crc = (crc << 8) ^ table[((crc >> 24) ^ b) & 0xFF];
  }
  return crc;
}

// The first three packets of the file's first logical stream (Vorbis's headers), from pages read
// in order as the decoder reads them: a page whose structure or checksum is wrong is refused.
std::vector<std::vector<uint8_t>> HeaderPackets(const std::string& file,
                                                const std::vector<uint8_t>& bytes) {
  std::vector<std::vector<uint8_t>> packets(1);
  std::optional<uint32_t> serial;
  uint32_t sequence = 0;
  size_t at = 0;
  while (packets.size() <= 3) {
    if (at == bytes.size()) Fail(file, "the Ogg stream ends before its three Vorbis headers");
    if (bytes.size() - at < 27 || std::memcmp(&bytes[at], "OggS", 4) != 0)
      Fail(file, "an Ogg page is cut short or does not start with \"OggS\"");
    const uint8_t* page = &bytes[at];
    if (page[4] != 0) Fail(file, "an Ogg page of version " + std::to_string(page[4]));
    const size_t segments = page[26];
    if (bytes.size() - at < 27 + segments) Fail(file, "an Ogg page is cut short");
    size_t body = 0;
    for (size_t i = 0; i < segments; ++i) body += page[27 + i];
    const size_t size = 27 + segments + body;
    if (bytes.size() - at < size) Fail(file, "an Ogg page is cut short");
    if (PageCrc(page, size) != Le32(page + 22)) Fail(file, "an Ogg page fails its checksum");
    const uint32_t pageSerial = Le32(page + 14), pageSequence = Le32(page + 18);
    if (!serial) {
      if ((page[5] & 0x02) == 0) Fail(file, "the Ogg stream does not begin with a first page");
      serial = pageSerial;
    } else if (pageSerial == *serial && pageSequence != sequence + 1) {
      Fail(file, "an Ogg page of the headers is missing");
    }
    if (pageSerial == *serial) {
      sequence = pageSequence;
      const uint8_t* data = page + 27 + segments;
      for (size_t i = 0; i < segments && packets.size() <= 3; ++i) {
        packets.back().insert(packets.back().end(), data, data + page[27 + i]);
        data += page[27 + i];
        if (page[27 + i] < 255) packets.emplace_back();
      }
    }
    at += size;
  }
  packets.resize(3);
  return packets;
}

// Reads the bits of a Vorbis packet, lowest first, as the decoder does.
class Bits {
 public:
  explicit Bits(const std::vector<uint8_t>& packet) : p_(packet) {}
  // None once the packet has run out. At most 32 bits.
  std::optional<uint32_t> Read(int count) {
    uint32_t v = 0;
    for (int i = 0; i < count; ++i, ++bit_) {
      if (bit_ / 8 >= p_.size()) return std::nullopt;
      v |= static_cast<uint32_t>((p_[bit_ / 8] >> (bit_ % 8)) & 1) << i;
    }
    return v;
  }
  size_t BytesLeft() const { return p_.size() - (bit_ + 7) / 8; }
  // Passes over whole bytes, when the packet holds them.
  bool Skip(size_t bytes) {
    if (bytes > BytesLeft()) return false;
    bit_ += 8 * bytes;
    return true;
  }

 private:
  const std::vector<uint8_t>& p_;
  size_t bit_ = 0;
};

bool IsHeader(const std::vector<uint8_t>& packet, uint8_t type) {
  return packet.size() >= 7 && packet[0] == type && std::memcmp(&packet[1], "vorbis", 6) == 0;
}

void CheckOgg(const std::string& file, const std::vector<uint8_t>& bytes) {
  const auto packets = HeaderPackets(file, bytes);
  const auto& id = packets[0];
  if (!IsHeader(id, 1)) Fail(file, "the Ogg stream is not Vorbis");
  Bits info(id);
  info.Skip(7);  // the type and "vorbis"
  const auto version = info.Read(32), channels = info.Read(8), rate = info.Read(32);
  info.Skip(12);  // the bit rates
  const auto small = info.Read(4), large = info.Read(4), framing = info.Read(1);
  if (!framing) Fail(file, "the Vorbis identification header is cut short");
  if (*version != 0) Fail(file, "Vorbis version " + std::to_string(*version));
  if (*channels < 1) Fail(file, "the Vorbis stream has no channels");
  if (*rate < 1) Fail(file, "the Vorbis stream has a sample rate of 0");
  if (*small < 6 || *large < *small || *large > 13 || *framing != 1)
    Fail(file, "the Vorbis identification header is malformed");

  if (!IsHeader(packets[1], 3)) Fail(file, "the Vorbis comment header is missing");
  Bits comments(packets[1]);
  comments.Skip(7);
  const auto vendor = comments.Read(32);
  bool ok = vendor && comments.Skip(*vendor);
  const auto count = ok ? comments.Read(32) : std::nullopt;
  ok = count && *count <= comments.BytesLeft() / 4;
  for (uint32_t i = 0; ok && i < *count; ++i) {
    const auto length = comments.Read(32);
    ok = length && comments.Skip(*length);
  }
  const auto end = ok ? comments.Read(1) : std::nullopt;
  if (!end || *end != 1) Fail(file, "the Vorbis comment header is malformed");

  if (!IsHeader(packets[2], 5)) Fail(file, "the Vorbis setup header is missing");
  // The decoder gives 16-bit samples at the stream's rate, which the mixer converts.
  CheckConversion(file, AUDIO_S16SYS, static_cast<int>(*channels),
                  *rate > static_cast<uint32_t>(INT32_MAX) ? -1 : static_cast<int>(*rate));
}

}  // namespace

std::vector<uint8_t> ReadSoundFile(const std::string& file) {
  std::string why;
  std::optional<std::vector<uint8_t>> bytes = ReadWholeFile(file, kMaxSoundFileBytes, &why);
  if (!bytes) Fail(file, "cannot be read: " + why);
  return std::move(*bytes);
}

void CheckSoundFile(const std::string& file) {
  const std::vector<uint8_t> bytes = ReadSoundFile(file);
  if (bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
      std::memcmp(&bytes[8], "WAVE", 4) == 0) {
    CheckWav(file, bytes);
  } else if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) {
    CheckOgg(file, bytes);
  } else {
    Fail(file, "is neither a WAV nor an Ogg file");
  }
}

}  // namespace engine::sdl
