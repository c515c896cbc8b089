#include "Synth.h"

#include "Loudness.h"

#include <algorithm>
#include <cmath>

namespace fpsynth {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Envelope level at time t after the note started, for a note held `held` seconds.
double EnvelopeAt(const Envelope& e, double t, double held) {
  // The level while the note is held. A zero attack or decay is taken as already finished, which
  // avoids dividing by zero. With the default envelope, u = 0.027 is halfway through the decay: 1
  // - 0.3 * 0.5 = 0.85.
  auto sustainPhase = [&](double u) {
    if (u < e.attack) return e.attack > 0 ? u / e.attack : 1.0;
    u -= e.attack;
    if (u < e.decay) return 1.0 - (1.0 - e.sustain) * (e.decay > 0 ? u / e.decay : 1.0);
    return e.sustain;
  };
  if (t < held) return sustainPhase(t);
  const double fromRelease = t - held;
  if (e.release <= 0 || fromRelease >= e.release) return 0;
  // The fade starts from the level reached when the note was let go, so a note shorter than its
  // attack doesn't jump up to the sustain level first.
  return sustainPhase(held) * (1.0 - fromRelease / e.release);
}

// Triangle wave of period 1 in -1..1, used for vibrato so it needs no sine.
double Tri(double phase) {
  double p = phase - std::floor(phase);
  return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
}

// A linear congruential generator that relies on unsigned wrap-around. The upper 24 bits of the
// state, divided by 2^23 and less 1, give values from -1 up to just under 1.
struct Noise {
  uint32_t state;
  double Next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<double>(state >> 8) / static_cast<double>(1u << 23) - 1.0;
  }
};

void RenderNote(const Track& track, const Note& n, int rate, Noise& noise,
                std::vector<double>& out) {
  const size_t first = static_cast<size_t>(std::llround(n.start * rate));
  const double total = n.length + track.env.release;
  const size_t count = static_cast<size_t>(std::ceil(total * rate));
  if (out.size() < first + count) out.resize(first + count, 0.0);
  const double slideSemis = n.slideTo > 0 ? 12.0 * std::log2(n.slideTo / n.freq) : 0.0;
  double phase = 0;
  double held = noise.Next();
  for (size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / rate;
    const double amp = EnvelopeAt(track.env, t, n.length) * track.volume * n.velocity;
    double semis = slideSemis * std::min(1.0, n.length > 0 ? t / n.length : 1.0);
    if (track.vibratoRate > 0) semis += track.vibratoDepth * Tri(t * track.vibratoRate);
    const double freq = n.freq * std::pow(2.0, semis / 12.0);
    double v = 0;
    switch (track.wave) {
      case Wave::Square:
        // Less than half high, a square wave sits below zero on average: taking its average off
        // keeps the clip centred, where the offset would cost headroom and click at the ends.
        v = (phase < track.duty ? 1.0 : -1.0) - (2 * track.duty - 1);
        break;
      case Wave::Triangle:
        v = phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase;
        break;
      case Wave::Saw:
        v = 2 * phase - 1;
        break;
      case Wave::Sine:
        v = std::sin(2 * kPi * phase);
        break;
      case Wave::Noise:
        v = held;
        break;
    }
    out[first + i] += v * amp;
    // Noise takes a new value twice a period, so its pitch sets how bright it sounds.
    const double step = freq / rate * (track.wave == Wave::Noise ? 2.0 : 1.0);
    phase += step;
    if (phase >= 1.0) {
      phase -= std::floor(phase);
      if (track.wave == Wave::Noise) held = noise.Next();
    }
  }
}

// A one-pole filter, in place, starting from silence. A 1000 Hz cutoff at 44100 Hz gives a =
// 0.125, so each sample moves an eighth of the way to its input.
void LowPass(std::vector<double>& s, double cutoff, int rate) {
  if (cutoff <= 0) return;
  const double dt = 1.0 / rate, rc = 1.0 / (2 * kPi * cutoff);
  const double a = dt / (rc + dt);
  double y = 0;
  for (double& v : s) {
    y += a * (v - y);
    v = y;
  }
}

// Takes off what is left of a steady offset (slides, noise, notes cut short) with a gentle high
// pass, far below anything heard. A loop is filtered round its seam, so it stays seamless.
void RemoveOffset(std::vector<double>& s, int rate, bool loop) {
  if (s.empty()) return;
  const double r = std::exp(-2 * kPi * 20.0 / rate);
  double x1 = 0, y = 0;
  auto pass = [&](bool keep) {
    for (double& v : s) {
      y = v - x1 + r * y;
      x1 = v;
      if (keep) v = y;
    }
  };
  if (loop) pass(false);
  pass(true);
  if (loop) {
    // What a loop still holds on average is the same at every repeat: take it off.
    double mean = 0;
    for (double v : s) mean += v;
    mean /= static_cast<double>(s.size());
    for (double& v : s) v -= mean;
  }
}

// Brings the clip to its kind's loudness, unless that would pass the peak limit.
void Level(std::vector<double>& s, const SoundSource& src) {
  double peak = 0;
  for (double v : s) peak = std::max(peak, std::abs(v));
  if (peak <= 0) return;
  double factor = src.gain;
  if (src.kind != Kind::Unset) {
    factor = std::pow(10.0, (TargetDb(src.kind) - LoudnessDb(s, src.rate, src.kind)) / 20);
    factor = std::min(factor, kPeakLimit / peak);
  }
  for (double& v : s) v *= factor;
}

// Raised-cosine fades: a clip starts and ends at silence wherever it is started or cut. The start
// is short enough to keep an attack sharp; a loop's seam dips for a few milliseconds only.
void Fade(std::vector<double>& s, int rate) {
  const size_t in = std::min(s.size() / 2, static_cast<size_t>(rate * 0.002));
  const size_t out = std::min(s.size() / 2, static_cast<size_t>(rate * 0.008));
  auto shape = [](size_t i, size_t n) { return 0.5 - 0.5 * std::cos(kPi * (i + 0.5) / n); };
  for (size_t i = 0; i < in; ++i) s[i] *= shape(i, in);
  for (size_t i = 0; i < out; ++i) s[s.size() - 1 - i] *= shape(i, out);
}

}  // namespace

std::vector<float> Render(const SoundSource& src) {
  std::vector<double> mix;
  double notesEnd = 0;
  for (const Track& track : src.tracks) {
    std::vector<double> buf;
    Noise noise{track.seed};
    for (const Note& n : track.notes) RenderNote(track, n, src.rate, noise, buf);
    LowPass(buf, track.lowpass, src.rate);
    if (mix.size() < buf.size()) mix.resize(buf.size(), 0.0);
    for (size_t i = 0; i < buf.size(); ++i) mix[i] += buf[i];
    notesEnd = std::max(notesEnd, track.end);
  }

  size_t length = mix.size();
  if (src.length > 0) length = static_cast<size_t>(std::llround(src.length * src.rate));
  if (src.loop) {
    // A loop lasts exactly as long as its bars; what rings on past the end sounds at the start.
    length = static_cast<size_t>(std::llround((src.length > 0 ? src.length : notesEnd) * src.rate));
    for (size_t i = length; i < mix.size(); ++i) mix[i % length] += mix[i];
  }
  mix.resize(length, 0.0);
  RemoveOffset(mix, src.rate, src.loop);
  Level(mix, src);
  Fade(mix, src.rate);

  std::vector<float> out(length);
  for (size_t i = 0; i < length; ++i) out[i] = static_cast<float>(std::clamp(mix[i], -1.0, 1.0));
  return out;
}

}  // namespace fpsynth
