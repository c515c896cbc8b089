/*
 * Builds the whole file in memory, a 44-byte header and then the samples, and writes it in one go.
 * Numbers are put together byte by byte, low byte first as WAV wants, whatever the machine's own
 * byte order.
 */
#include "WavWriter.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>

namespace fpsynth {
namespace {

void Put16(std::string& b, uint32_t v) {
  b += static_cast<char>(v & 0xFF);
  b += static_cast<char>((v >> 8) & 0xFF);
}

void Put32(std::string& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

}  // namespace

void WriteWav(const std::vector<float>& samples, int rate, const std::string& path) {
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::string b;
  b.reserve(44 + dataBytes);
  b += "RIFF";
  // The size leaves out the first 8 bytes of the file: 44 - 8 = 36, plus the data.
  Put32(b, 36 + dataBytes);
  b += "WAVEfmt ";
  Put32(b, 16);  // size of the format chunk
  Put16(b, 1);   // PCM
  Put16(b, 1);   // mono
  Put32(b, static_cast<uint32_t>(rate));
  Put32(b, static_cast<uint32_t>(rate) * 2);  // bytes per second
  Put16(b, 2);                                // bytes per sample frame
  Put16(b, 16);                               // bits per sample
  b += "data";
  Put32(b, dataBytes);
  for (float s : samples) {
    // Expects samples in -1..1, as Render gives them; the ends become -32767 and 32767.
    const auto v = static_cast<int16_t>(std::lround(static_cast<double>(s) * 32767.0));
    Put16(b, static_cast<uint16_t>(v));
  }
  std::ofstream out(path, std::ios::binary);
  out.write(b.data(), static_cast<std::streamsize>(b.size()));
  // Tested once after the write, which also catches a file that could not be opened.
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace fpsynth
