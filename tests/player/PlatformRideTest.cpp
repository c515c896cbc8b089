// The climber and a one-way slab through the real physics (the fixture's "Ride" scene: the slab's
// top 0.39 above the floor, inside the trigger of floor 5): jumping up through it, riding it while
// it moves, jumping off, walking off its end, dying aboard, and what carries the climber (the
// slab, the bonus bird) going while it does.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/World.h"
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

// Brings a parked trigger onto the climber's collider, so that it is met in the next step.
void Spring(RideFixture& f, const std::string& name) {
  engine::Object& o = f.Named(name);
  const Vec3 p = f.climber().Position();
  o.SetPosition(Vec3{p.x, p.y - 0.14f, 0});
  o.SetActive(true);
}

TEST(SlabRide, CarriesTheClimberWhileItStandsAndLetsGoWhenItJumpsOrWalksOff) {
  RideFixture f;
  f.Settle();
  f.JumpOntoTheSlab();
  game::Player& p = f.player();
  ASSERT_EQ(f.climber().parent(), &f.slab());
  f.slab().Get<game::PlatformController>()->speed = 0.3f;

  // Carried: it moves with the slab, standing still on it.
  const float x0 = f.climber().Position().x, slab0 = f.slab().Position().x;
  f.Frames(30);
  EXPECT_NEAR(f.climber().Position().x - x0, f.slab().Position().x - slab0, 1e-4f);
  EXPECT_GT(f.slab().Position().x - slab0, 0.14f);
  EXPECT_TRUE(p.grounded);
  EXPECT_NEAR(f.Feet(), kSlabTop, 0.003f);

  // A jump lets go at the first step off the ground; it comes down on the slab, which has moved
  // on under it, and rides again.
  f.input.SetKeyDown(engine::input::Key::Space);
  f.Frames(3);
  EXPECT_FALSE(p.grounded);
  EXPECT_EQ(f.climber().parent(), nullptr);
  ASSERT_GT(f.FramesUntil([&] { return f.climber().parent() == &f.slab(); }, 90), 0);
  EXPECT_NEAR(f.Feet(), kSlabTop, 0.003f);

  // Walking off its trailing end: out of its trigger and down to the floor.
  f.input.horizontal = -1;
  ASSERT_GT(f.FramesUntil([&] { return !p.grounded; }, 60), 0);
  f.input.horizontal = 0;
  ASSERT_GT(f.FramesUntil([&] { return p.grounded; }, 90), 0);
  EXPECT_EQ(f.climber().parent(), nullptr);
  EXPECT_NEAR(f.Feet(), -0.16f, 0.003f);
}

TEST(SlabRide, DyingAboardLetsGoAtOnce) {
  RideFixture f;
  f.Settle();
  f.JumpOntoTheSlab();
  ASSERT_EQ(f.climber().parent(), &f.slab());
  f.slab().Get<game::PlatformController>()->speed = 0.3f;
  Spring(f, "Enemy");
  ASSERT_GT(f.FramesUntil([&] { return f.player().isDamaged; }, 5), 0);
  EXPECT_EQ(f.climber().parent(), nullptr);
  // Frozen where it was hit while the slab moves on.
  const Vec3 hit = f.climber().Position();
  f.Frames(30);
  EXPECT_NEAR(f.climber().Position().x, hit.x, 1e-5f);
  EXPECT_GT(f.slab().Position().x, hit.x + 0.1f);
}

TEST(SlabRide, ASlabLeavingThePlayFieldLetsGoOfItsRiderFirst) {
  // The slab leaves at the right with the climber aboard: the climber stays where it was carried
  // to and drops to the floor, still in play.
  RideFixture f;
  f.Settle();
  f.JumpOntoTheSlab();
  f.slab().Get<game::PlatformController>()->speed = 1.0f;
  engine::ObjectHandle slab = f.slab().handle();
  Vec3 last{};
  ASSERT_GT(f.FramesUntil(
                [&] {
                  if (slab.get()) last = f.climber().Position();
                  return !slab.get();
                },
                120),
            0);
  engine::Object* climber = f.world().Find("Climber");
  ASSERT_NE(climber, nullptr) << "the climber went with the slab";
  EXPECT_EQ(climber->parent(), nullptr);
  EXPECT_NEAR(climber->Position().x, last.x, 0.02f);
  ASSERT_GT(f.FramesUntil([&] { return f.player().grounded; }, 90), 0);
  EXPECT_NEAR(f.Feet(), -0.16f, 0.003f);
  EXPECT_EQ(game::Player::life, 1);
}

TEST(SlabRide, TheBonusBirdTakenAwayLetsGoOfTheClimberAndTheWonLevelStillEnds) {
  // After the catch the climber stays where it hung, and the tally loads 5.5 s after the catch.
  RideFixture f;
  f.Settle();
  Spring(f, "Bird");
  ASSERT_GT(f.FramesUntil([] { return game::Player::levelCleared; }, 5), 0);
  const double caught = f.time().time();
  const Vec3 hung = f.climber().Position();
  f.Frames(30);
  f.world().Destroy(f.Named("Bird"));
  f.Frame();
  engine::Object* climber = f.world().Find("Climber");
  ASSERT_NE(climber, nullptr) << "the climber went with the bird";
  EXPECT_EQ(climber->parent(), nullptr);
  EXPECT_EQ(climber->Position(), hung);
  ASSERT_GT(f.FramesUntil([&] { return f.Scene() == "LevelEndScene"; }, 400), 0);
  EXPECT_NEAR(f.time().time() - caught, 5.5, 2 * kFrame);
}

}  // namespace
}  // namespace playertest
