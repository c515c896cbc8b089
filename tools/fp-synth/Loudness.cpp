#include "Loudness.h"

#include <algorithm>
#include <cmath>

namespace fpsynth {

double LoudnessDb(const std::vector<double>& s, int rate, Kind kind) {
  if (s.empty()) return -200;
  size_t window = s.size();
  if (kind != Kind::Music) window = std::min(window, static_cast<size_t>(rate / 20));
  // A running sum of squares over every window of that length; the loudest one counts.
  double sum = 0, best = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    sum += s[i] * s[i];
    if (i >= window) sum -= s[i - window] * s[i - window];
    if (i + 1 >= window) best = std::max(best, sum);
  }
  const double rms = std::sqrt(std::max(best, 0.0) / static_cast<double>(window));
  return rms > 0 ? 20 * std::log10(rms) : -200;
}

double TargetDb(Kind kind) {
  switch (kind) {
    case Kind::Effect:
      return -15;
    case Kind::Interface:
      return -17;
    case Kind::Music:
      return -19;
    case Kind::Unset:
      break;
  }
  return 0;
}

}  // namespace fpsynth
