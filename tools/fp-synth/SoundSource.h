#pragma once
// The parsed form of a sound source (assets/sound-src/<name>.txt): settings of the whole clip and
// tracks of notes played by one instrument each. assets/sound-src/README.md describes the format.
#include <cstdint>
#include <string>
#include <vector>

namespace fpsynth {

enum class Wave { Square, Triangle, Saw, Sine, Noise };

struct Envelope {
  double attack = 0.002, decay = 0.05, sustain = 0.7, release = 0.05;  // seconds, level, seconds
};

struct Note {
  bool rest = false;
  double start = 0;     // seconds from the start of the clip
  double length = 0;    // seconds the note is held (the release follows)
  double freq = 440;    // Hz at the start
  double slideTo = 0;   // Hz at the end of the note; 0: no slide
  double velocity = 1;  // loudness factor
};

struct Track {
  std::string name;
  Wave wave = Wave::Square;
  double duty = 0.5;
  Envelope env;
  double volume = 0.3;
  double vibratoRate = 0, vibratoDepth = 0;  // Hz, semitones
  double lowpass = 0;                        // cutoff in Hz; 0: none
  uint32_t seed = 1;
  std::vector<Note> notes;
  double end = 0;  // where the track's notes end, seconds
};

// What a clip is for, which sets how loud it is made (Loudness.h): every clip of a kind sounds
// about as loud as the others of that kind.
enum class Kind { Unset, Effect, Interface, Music };

struct SoundSource {
  int rate = 44100;
  double gain = 1;
  Kind kind = Kind::Unset;  // set: the clip is brought to its kind's loudness and gain is unused
  bool loop = false;        // the clip repeats seamlessly: tails wrap round to the start
  double length = 0;        // fixed length in seconds; 0: as long as the notes need
  std::vector<Track> tracks;
};

// Throws std::runtime_error naming the file and line of a mistake.
SoundSource ParseSoundFile(const std::string& path);

// Frequency of a note name such as "A4" (440 Hz), "C#5", "Eb3", or of "<number>hz".
// Returns 0 for text that is neither.
double PitchOf(const std::string& text);

}  // namespace fpsynth
