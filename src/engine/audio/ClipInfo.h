#pragma once
// Reads the length of a sound file from its headers without decoding it, so devices that play
// nothing (headless, silent) still know when a one-shot would have ended.
#include <functional>
#include <string>

namespace engine::audio {

struct ClipInfo {
  double seconds = 0;
  int sampleRate = 0;
  int channels = 0;
};

// Accepts RIFF/WAVE (PCM) and Ogg Vorbis. Throws std::runtime_error naming the file and the
// problem when it cannot be opened or is not one of those.
ClipInfo ReadClipInfo(const std::string& file);

// Refuses a sound file (throws std::runtime_error) that a device would not play.
using ClipCheck = std::function<void(const std::string& file)>;

// The file of an asset path: "sounds/x.wav" under the assets root (the path itself when the root
// is empty).
std::string AssetFile(const std::string& assetsRoot, const std::string& assetPath);

}  // namespace engine::audio
