// The climber and a one-way slab through the real physics (the fixture's "Ride" scene: the slab's
// top 0.39 above the floor, inside the trigger of floor 5): jumping up through it, riding it while
// it moves, jumping off, walking off its end, dying aboard, and the slab leaving the play field.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/input/Key.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "mountain/PlatformController.h"
#include "player/ClimberFixture.h"

namespace playertest {
namespace {

using engine::Vec3;

constexpr float kSlabTop = 0.23f;

struct RideFixture : ClimberFixture {
  RideFixture() : ClimberFixture("Ride") {}
  engine::Object& slab() { return Named("Slab"); }
  float Feet() { return player().collider->Bounds().MinY(); }
  // Jumps from the floor and comes down on the slab.
  void JumpOntoTheSlab() {
    input.SetKeyDown(engine::input::Key::Space);
    ASSERT_GT(FramesUntil([&] { return player().grounded && Feet() > kSlabTop - 0.01f; }, 120), 0);
    Frames(3);
  }
};

TEST(OneWaySlab, RisingThroughItIsNoGroundUntilTheFeetAreOnTop) {
  RideFixture f;
  f.Settle();
  game::Player& p = f.player();
  f.input.SetKeyDown(engine::input::Key::Space);
  float peak = f.Feet();
  int framesInside = 0;
  int floorAtPeak = -1;
  // Up through the slab and down onto it, with Space on every frame of the rise: only ground
  // under the feet may start a jump.
  for (int i = 0; i < 80; ++i) {
    if (p.rb->velocity().y > 0) f.input.SetKeyDown(engine::input::Key::Space);
    f.Frame();
    peak = std::max(peak, f.Feet());
    if (floorAtPeak < 0 && p.rb->velocity().y <= 0) floorAtPeak = p.floorNo;
    const bool inside = f.Feet() < kSlabTop - 0.001f && f.Feet() > kSlabTop - 0.04f;
    if (inside) ++framesInside;
    // Rising, with the feet in the slab or just clear of its top, is never standing on it.
    if (i > 0 && (inside || p.rb->velocity().y > 0)) {
      EXPECT_FALSE(p.grounded) << "feet at " << f.Feet();
      EXPECT_EQ(f.climber().parent(), nullptr);
    }
  }
  EXPECT_GT(framesInside, 0);
  // One impulse: the feet rise about 0.6 from the floor, not twice that.
  EXPECT_LT(peak, -0.16f + 0.65f);
  EXPECT_EQ(floorAtPeak, 0) << "jumping through a floor's trigger does not change the floor";

  // Down on the slab from above: standing on it, on floor 5, riding it.
  EXPECT_TRUE(p.grounded);
  EXPECT_NEAR(f.Feet(), kSlabTop, 0.003f);
  EXPECT_EQ(p.floorNo, 5);
  EXPECT_EQ(f.climber().parent(), &f.slab());
}

}  // namespace
}  // namespace playertest
