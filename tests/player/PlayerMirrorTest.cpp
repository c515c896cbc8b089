// The side passages: the mirror image on the far side and the wrap of the climber.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/SpriteRenderer.h"
#include "player/ClimberFixture.h"

namespace playertest {
namespace {

using engine::Vec3;

constexpr float kWrap = 2.55556f;

struct WrapCase {
  const char* name;
  float startX;
  float walk;           // the input held
  const char* passage;  // the passage walked into
  bool leftEdge;        // which edge of its sprite decides
};

TEST(PlayerMirror, WalkingIntoAPassageShowsTheMirrorThenWrapsTheClimberOntoIt) {
  const WrapCase cases[] = {
      {"right", 1.0f, 1, "RightPassage", true},
      {"left", -1.0f, -1, "LeftPassage", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClimberFixture f;
    f.climber().SetPosition(Vec3{c.startX, 0.04f, 0});
    f.Settle();
    engine::Object& mirror = f.Named("Mirror");
    EXPECT_FALSE(mirror.activeSelf()) << "parked until the first passage";
    const engine::Rect sprite = f.Named(c.passage).Get<engine::render::SpriteRenderer>()->Bounds();
    const float edge = c.leftEdge ? sprite.MinX() : sprite.MaxX();

    f.input.horizontal = c.walk;
    bool seen = false;
    float lastX = f.climber().Position().x;
    for (int i = 0; i < 120; ++i) {
      f.Frame();
      const float x = f.climber().Position().x;
      if (std::abs(x - lastX) > 1.0f) {
        // The wrap: the climber stands where the mirror was and the mirror is gone.
        ASSERT_TRUE(seen) << "the mirror showed before the wrap";
        EXPECT_FALSE(mirror.activeSelf());
        EXPECT_EQ(f.climber().Position(), (Vec3{mirror.Position().x, mirror.Position().y, 0}));
        // Where the step had taken it, one step's walk (at most 0.02) on from the last frame.
        const float stepped = x + c.walk * kWrap;
        EXPECT_GT((stepped - lastX) * c.walk, 0.0f);
        EXPECT_LE((stepped - lastX) * c.walk, 0.0201f);
        // It went only as deep as it had to: more than 0.07 past the sprite's edge.
        const float depth = (stepped - edge) * c.walk;
        EXPECT_GT(depth, 0.07f);
        EXPECT_LE(depth, 0.07f + 0.0201f);
        break;
      }
      if (mirror.activeSelf()) {
        seen = true;
        EXPECT_FLOAT_EQ(mirror.Position().x, x - c.walk * kWrap);
        EXPECT_FLOAT_EQ(mirror.Position().y, f.climber().Position().y);
      }
      lastX = x;
      ASSERT_LT(i, 119) << "no wrap";
    }
  }
}

TEST(PlayerMirror, TurningBackLeavesTheMirrorWhereItWasAndItAlwaysFacesLikeTheClimber) {
  ClimberFixture f;
  f.climber().SetPosition(Vec3{1.1f, 0.04f, 0});
  f.Settle();
  engine::Object& mirror = f.Named("Mirror");
  f.input.horizontal = 1;
  ASSERT_GT(f.FramesUntil([&] { return mirror.activeSelf(); }, 60), 0);
  f.input.horizontal = -1;
  f.Frames(40);
  const Vec3 parked = mirror.Position();
  f.Frames(10);
  EXPECT_TRUE(mirror.activeSelf());
  EXPECT_EQ(mirror.Position(), parked);
  EXPECT_LT(f.climber().Position().x, 1.0f);
  EXPECT_EQ(mirror.localScale().x, -1);
  f.input.horizontal = 1;
  f.Frame();
  EXPECT_EQ(mirror.localScale().x, 1);

  // Once the level is won the mirror's sprite stays hidden.
  auto* picture = mirror.Get<engine::render::SpriteRenderer>();
  EXPECT_TRUE(picture->enabled);
  game::Player::levelCleared = true;
  f.Frame();
  EXPECT_FALSE(picture->enabled);
}

}  // namespace
}  // namespace playertest
