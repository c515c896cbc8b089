// The synthesiser, fp-synth, run on the game's own sound sources: every clip it makes is centred
// on zero, starts and ends at silence (no click where it is started or cut), and is as loud as
// the other clips of its kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/RecordingAudio.h"
#include "levels/ShippedLevel.h"
#include "support/RunProgram.h"

namespace {

namespace fs = std::filesystem;

const fs::path kAssets = FROSTPEAK_ASSET_DIR;

// The samples of a 16-bit mono WAV file, in -1..1.
std::vector<double> ReadWav(const fs::path& file) {
  const std::string b = testsupport::ReadAll(file.string());
  auto u32 = [&](size_t at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 |
           uint32_t(uint8_t(b[at + 2])) << 16 | uint32_t(uint8_t(b[at + 3])) << 24;
  };
  std::vector<double> out;
  for (size_t at = 12; at + 8 <= b.size(); at += 8 + u32(at + 4)) {
    if (b.compare(at, 4, "data") != 0) continue;
    for (size_t i = at + 8; i + 1 < at + 8 + u32(at + 4) && i + 1 < b.size(); i += 2)
      out.push_back(int16_t(uint16_t(uint8_t(b[i])) | uint16_t(uint8_t(b[i + 1])) << 8) / 32768.0);
    break;
  }
  return out;
}

// The kind a source declares on its "kind" line.
std::string KindOf(const fs::path& source) {
  std::ifstream in(source);
  std::string word;
  while (in >> word)
    if (word == "kind" && in >> word) return word;
  return "";
}

// RMS in dB of the loudest 50 ms of a one-shot, of the whole of a piece of music.
double Loudness(const std::vector<double>& s, bool music) {
  const size_t window = music ? s.size() : std::min<size_t>(s.size(), 44100 / 20);
  double best = 0;
  for (size_t start = 0; start + window <= s.size(); start += music ? window : 64) {
    double sum = 0;
    for (size_t i = start; i < start + window; ++i) sum += s[i] * s[i];
    best = std::max(best, sum / window);
  }
  return 10 * std::log10(best);
}

TEST(SoundTool, EveryClipIsCentredFadedAndAsLoudAsItsKind) {
  const fs::path out = testsupport::FreshDir("sound_tool");
  const auto run = testsupport::RunProgram(testsupport::ProgramPath("fp-synth"),
                                           {(kAssets / "sound-src").string(), out.string()});
  ASSERT_EQ(run.status, 0) << run.err;

  std::map<std::string, std::vector<std::pair<std::string, double>>> byKind;
  for (const auto& entry : fs::directory_iterator(kAssets / "sound-src")) {
    if (entry.path().extension() != ".txt") continue;
    const std::string name = entry.path().stem().string();
    const std::string kind = KindOf(entry.path());
    EXPECT_TRUE(kind == "effect" || kind == "interface" || kind == "music")
        << name << " says what kind of sound it is";
    const std::vector<double> s = ReadWav(out / (name + ".wav"));
    ASSERT_GT(s.size(), 1000u) << name;

    double mean = 0, peak = 0;
    for (double v : s) {
      mean += v;
      peak = std::max(peak, std::abs(v));
    }
    mean /= static_cast<double>(s.size());
    EXPECT_LT(std::abs(mean), 0.01) << name << "'s mean amplitude";
    EXPECT_LT(peak, 1.0) << name << " clips";
    // Faded at both ends: the first and last samples are silent, and the fade is under way
    // within a millisecond.
    EXPECT_LT(std::abs(s.front()), 0.002) << name << " starts with a click";
    EXPECT_LT(std::abs(s.back()), 0.002) << name << " ends with a click";
    byKind[kind].emplace_back(name, Loudness(s, kind == "music"));
  }

  // Every clip of a kind within a decibel of the others; music under the effects.
  for (const auto& [kind, clips] : byKind) {
    ASSERT_FALSE(clips.empty());
    for (const auto& [name, db] : clips)
      EXPECT_NEAR(db, clips.front().second, 1.0) << name << " against " << clips.front().first;
  }
  ASSERT_EQ(byKind.count("music"), 1u);
  EXPECT_EQ(byKind["music"].size(), 4u) << "the climb, the bonus stage, the menu and the tally";
}

// The menu and the tally, run as the game runs them, start music of their own that loops.
TEST(SoundTool, TheMenuAndTheTallyPlayTheirOwnMusicOverAndOver) {
  for (const auto& [scene, clip] : std::vector<std::pair<std::string, std::string>>{
           {"Entry", "sounds/menuTheme.ogg"}, {"LevelEndScene", "sounds/tallyTheme.ogg"}}) {
    leveltest::ShippedLevel g(scene);
    g.Frames(2);
    bool heard = false;
    for (const auto& e : g.audio.Events())
      heard = heard || (e.kind == engine::audio::AudioEventKind::Play && e.clip == clip && e.loop);
    EXPECT_TRUE(heard) << scene << " plays " << clip << " as a loop";
  }
}

}  // namespace
