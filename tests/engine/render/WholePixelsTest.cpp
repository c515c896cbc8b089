// Whole pixels are found as std::round finds them, halves away from zero, for every value a
// placement can give.
#include "engine/render/WholePixels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace rendertest {
namespace {

TEST(WholePixels, RoundsAsTheLibraryDoes) {
  const float inf = std::numeric_limits<float>::infinity();
  for (float v :
       {0.0f,        -0.0f,       0.5f,       -0.5f,       1.5f,
        -1.5f,       2.5f,        -2.5f,      0.49999997f, -0.49999997f,
        0.50000006f, 1.4999999f,  2.4999998f, 177.5f,      -177.5f,
        355.99997f,  1e-30f,      -1e-30f,    8388607.5f,  8388608.0f,
        -8388609.0f, 16777216.0f, 1e30f,      -1e30f,      std::numeric_limits<float>::denorm_min(),
        inf,         -inf}) {
    const float want = std::round(v), got = engine::render::RoundHalfAway(v);
    EXPECT_EQ(got, want) << v;
    EXPECT_EQ(std::signbit(got), std::signbit(want)) << v;  // -0.3 is -0, as the library has it
  }
  EXPECT_TRUE(std::isnan(engine::render::RoundHalfAway(std::nanf(""))));
  // And through every hundredth of a pixel across a world image and a phone's screen.
  for (int i = -300000; i <= 300000; ++i) {
    const float v = static_cast<float>(i) / 100.0f;
    ASSERT_EQ(engine::render::RoundHalfAway(v), std::round(v)) << v;
  }
}

}  // namespace
}  // namespace rendertest
