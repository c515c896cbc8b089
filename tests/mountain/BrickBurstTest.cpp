// A brick burst releases one tumbling piece when its sprite goes off; the piece flies and spins
// the way the climber faces and is gone three seconds later.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/SpriteRenderer.h"
#include "mountain/BrickInstantiate.h"
#include "mountain/RotatingBricks.h"
#include "presentation/HeadlessLevel.h"

namespace leveltest {
namespace {

// Opens the Burst scene for each test and drives it by hand: a test turns the climber with Face,
// switches the burst's sprite off to set it going, steps frames, and reads the result through
// Pieces, which searches the whole world for released pieces. The pointers it returns hold only
// while those pieces live.
class BrickBurstTest : public HeadlessLevel {
 protected:
  BrickBurstTest() : HeadlessLevel("mountain") {}
  void SetUp() override {
    HeadlessLevel::SetUp();
    Open("Burst");
  }
  void Face(float x) { Find("Climber").SetLocalScale({x, 1, 1}); }
  engine::render::SpriteRenderer& sprite() { return Get<engine::render::SpriteRenderer>("Burst"); }
  std::vector<game::RotatingBricks*> Pieces() {
    std::vector<game::RotatingBricks*> out;
    for (engine::Object* o : world().objects())
      if (!o->destroyed())
        if (auto* p = o->Get<game::RotatingBricks>()) out.push_back(p);
    return out;
  }
};

// After the first piece, isCreated stays set, so a second switch-off releases nothing. The five
// frames are far short of a piece's three seconds, so the first is still there to be counted.
TEST_F(BrickBurstTest, ReleasesOnePieceHoweverOftenTheSpriteGoesOff) {
  Frames(2);
  EXPECT_TRUE(Pieces().empty());
  sprite().enabled = false;
  Frames(1);
  ASSERT_EQ(Pieces().size(), 1u);
  EXPECT_EQ(Pieces()[0]->object().Position(), (engine::Vec3{0.3f, 0.5f, 0}));
  sprite().enabled = true;
  Frames(1);
  sprite().enabled = false;
  Frames(5);
  EXPECT_EQ(Pieces().size(), 1u);
  EXPECT_TRUE(Get<game::BrickInstantiate>("Burst").isCreated);
}

// A climber's x scale and the side the piece must fly to.
struct Facing {
  float scaleX;
  bool left;
};

class BrickBurstFacingTest : public BrickBurstTest, public ::testing::WithParamInterface<Facing> {};

TEST_P(BrickBurstFacingTest, ThrowsUpAndSidewaysSpinningAndIsGoneAfterThreeSeconds) {
  Face(GetParam().scaleX);
  Frames(1);
  sprite().enabled = false;
  Frames(1);
  ASSERT_EQ(Pieces().size(), 1u);
  game::RotatingBricks& piece = *Pieces()[0];
  Frames(1);  // its start step: the throw
  EXPECT_EQ(piece.rotateLeft, GetParam().left);
  // Read after the start step, so the turn measured below covers just the six frames that follow.
  const float rotationBefore = piece.object().local().rotation;
  Frames(6);
  const engine::Vec2 v = piece.rb->velocity();
  EXPECT_NEAR(v.x, GetParam().left ? -0.75f : 0.75f, 1e-4);
  // Thrown up at 2.5, gravity pulling since.
  EXPECT_GT(v.y, 1.0f);
  EXPECT_LT(v.y, 2.5f);
  const float turned = piece.object().local().rotation - rotationBefore;
  EXPECT_NEAR(turned, (GetParam().left ? 450.0f : -450.0f) * 6 * kFrame, 1e-3);

  // The handle turns false once the object is gone, whereas the piece reference must not be used
  // after the wait.
  engine::ObjectHandle handle = piece.object().handle();
  Seconds(2.8f);
  EXPECT_TRUE(handle);
  Seconds(0.2f);
  EXPECT_FALSE(handle);
}

// A scale of 0 counts as facing left: of these three, only the positive one throws right.
INSTANTIATE_TEST_SUITE_P(Climber, BrickBurstFacingTest,
                         ::testing::Values(Facing{1, false}, Facing{-1, true}, Facing{0, true}));

}  // namespace
}  // namespace leveltest
