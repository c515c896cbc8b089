#pragma once
// Renders a sound source to samples: each note is a voice of its track's oscillator shaped by the
// envelope; tracks are filtered and mixed, the mix is centred on zero, brought to its kind's
// loudness (or scaled by the clip's gain) and faded in and out. Noise comes from a seeded
// generator, so the same source always gives the same samples.
#include <vector>

#include "SoundSource.h"

namespace fpsynth {

// Mono samples in -1..1 (clipped), at the source's rate.
std::vector<float> Render(const SoundSource& src);

}  // namespace fpsynth
