#include "Hand.h"

#include <algorithm>
#include <cmath>

namespace solve {

Hand::Hand(uint64_t seed, const HandOptions& options) : rng_(seed), options_(options) {}

int Hand::Noise() {
  if (options_.noise <= 0) return 0;
  std::normal_distribution<double> d(0, options_.noise);
  return static_cast<int>(std::lround(d(rng_)));
}

int Hand::Count(int planned, int least) {
  return std::max(least, planned + Noise());
}

int Hand::Hesitation() {
  if (options_.hesitation <= 0) return 0;
  std::uniform_real_distribution<double> share(0, 1);
  if (share(rng_) >= options_.hesitation) return 0;
  std::uniform_int_distribution<int> frames(options_.hesitationLeast, options_.hesitationMost);
  return frames(rng_);
}

}  // namespace solve
