#pragma once
// The shared random-number generator. Seeded for replays and tests, otherwise from the system.
// The mapping to a range is our own, so a seed gives the same numbers on every platform.
#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  explicit Random(uint64_t seed) : gen_(seed) {}
  // A seed from the system's entropy source.
  static uint64_t SystemSeed() {
    std::random_device rd;
    return (static_cast<uint64_t>(rd()) << 32) ^ rd();
  }
  // An integer in [minInclusive, maxInclusive].
  int32_t RangeInclusive(int32_t minInclusive, int32_t maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    const uint64_t span =
        static_cast<uint64_t>(static_cast<int64_t>(maxInclusive) - minInclusive) + 1;
    const uint64_t draw = static_cast<uint32_t>(gen_());
    return static_cast<int32_t>(minInclusive + static_cast<int64_t>((draw * span) >> 32));
  }
  // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int32_t Range(int32_t minInclusive, int32_t maxExclusive) {
    return maxExclusive <= minInclusive ? minInclusive
                                        : RangeInclusive(minInclusive, maxExclusive - 1);
  }

 private:
  std::mt19937 gen_;
};

}  // namespace engine
