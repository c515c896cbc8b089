// fp-synth: makes the game's sounds from the text sources in assets/sound-src.
//   fp-synth <sound-src dir> <sounds dir> [name ...]
// Each <name>.txt of the source directory (or only the names given) becomes <sounds
// dir>/<name>.wav, 16-bit PCM mono. Same sources, same bytes.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <set>
#include <stdexcept>

#include "Loudness.h"
#include "SoundSource.h"
#include "Synth.h"
#include "WavWriter.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: fp-synth <sound-src dir> <sounds dir> [name ...]\n";
    return 2;
  }
  try {
    const fs::path srcDir = argv[1], outDir = argv[2];
    std::set<std::string> only(argv + 3, argv + argc);
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(srcDir)) {
      const fs::path& p = entry.path();
      if (p.extension() == ".txt" && (only.empty() || only.count(p.stem().string())))
        files.push_back(p);
    }
    std::sort(files.begin(), files.end());
    if (files.empty()) throw std::runtime_error("no sound sources found in " + srcDir.string());
    fs::create_directories(outDir);
    for (const auto& f : files) {
      fpsynth::SoundSource src = fpsynth::ParseSoundFile(f.string());
      std::vector<float> samples = fpsynth::Render(src);
      float peak = 0;
      for (float s : samples) peak = std::max(peak, std::abs(s));
      const std::string name = f.stem().string();
      fpsynth::WriteWav(samples, src.rate, (outDir / (name + ".wav")).string());
      std::cout << name << ": " << static_cast<double>(samples.size()) / src.rate << " s, peak "
                << peak << (peak >= 1.0f ? " (clipped)" : "") << (src.loop ? ", loops" : "");
      if (src.kind != fpsynth::Kind::Unset) {
        const std::vector<double> mix(samples.begin(), samples.end());
        std::cout << ", loudness "
                  << std::round(10 * fpsynth::LoudnessDb(mix, src.rate, src.kind)) / 10
                  << " dB (its kind " << fpsynth::TargetDb(src.kind) << ")";
      }
      std::cout << "\n";
    }
  } catch (const std::exception& e) {
    std::cerr << "fp-synth: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
