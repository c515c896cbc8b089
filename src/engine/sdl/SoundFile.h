#pragma once
// A sound file as the window's mixer takes it, and what the mixer refuses in one, found without a
// sound device: headless runs (and a window without a device) refuse the same clips as a window
// that plays them, so a test meets a bad clip where a player would. The mixer is handed the bytes
// read here, never the file itself.
#include <cstdint>
#include <string>
#include <vector>

namespace engine::sdl {

// What the window's device plays and every clip is converted to.
inline constexpr int kMixFrequency = 44100;
inline constexpr int kMixChannels = 2;

// The file's bytes: a regular file of at most kMaxSoundFileBytes. Throws std::runtime_error
// naming the file and why otherwise.
std::vector<uint8_t> ReadSoundFile(const std::string& file);

// Throws std::runtime_error("<file>: <why>") when the mixer would refuse the clip. A WAV file
// goes through SDL's own reader and the conversion to the device's format, which is the mixer's
// whole way with one. An Ogg Vorbis file has its pages (their checksums among them) and its three
// header packets checked as the decoder reads them, then the conversion of its channels and rate;
// the codebooks of the third are left to the decoder.
void CheckSoundFile(const std::string& file);

}  // namespace engine::sdl
