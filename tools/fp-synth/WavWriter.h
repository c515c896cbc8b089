#pragma once
// Writes samples as a 16-bit PCM mono WAV file.
#include <string>
#include <vector>

namespace fpsynth {

void WriteWav(const std::vector<float>& samples, int rate, const std::string& path);

}  // namespace fpsynth
