// The engine sandbox scene: what falls comes to rest on the tiles, and the one-way platform holds
// one block dropped onto it and another that hopped up through it from below.
#include <gtest/gtest.h>

#include "levels/LevelPlay.h"

namespace leveltest {
namespace {

TEST(Sandbox, BodiesComeToRestOnTilesAndOnTheOneWayPlatform) {
  const Played p = Play("", 120, "Sandbox");
  ASSERT_EQ(p.status, 0) << p.log;
  EXPECT_EQ(p.dump["scene"], "Sandbox");
  auto heightOf = [&](const std::string& path) {
    const Json* o = ObjectAt(p.dump, path);
    return o ? (*o)["position"][1].get<float>() : -1000.0f;
  };
  // The figure's feet (0.16 below its object) on the ledge's top at -0.16.
  EXPECT_NEAR(heightOf("Faller") - 0.16f, -0.16f, 0.003f);
  // Both blocks (0.08 tall) on the platform's top at 0.02: one from above, one from below.
  EXPECT_NEAR(heightOf("Block") - 0.04f, 0.02f, 0.003f);
  EXPECT_NEAR(heightOf("Hopper") - 0.04f, 0.02f, 0.003f);
}

}  // namespace
}  // namespace leveltest
