#pragma once
// How loud a clip sounds, measured the way a listener meets it: a one-shot by its loudest 50 ms,
// a piece of music by the whole of it. Each kind of clip has one loudness that every clip of the
// kind is brought to, so a jump never drowns the music and one click is as loud as the next.
#include <vector>

#include "SoundSource.h"

namespace fpsynth {

// dBFS of the RMS, as sox counts it: 0 dB is a square wave at full scale.
double LoudnessDb(const std::vector<double>& samples, int rate, Kind kind);

// The loudness each kind is made to, dBFS (RMS).
double TargetDb(Kind kind);

// The highest peak a clip is let reach; a clip that would pass it is made quieter instead. It
// leaves room for the Ogg encoder, whose peaks overshoot the synthesiser's by up to 1 dB.
constexpr double kPeakLimit = 0.8;

}  // namespace fpsynth
