// The climber's controller: its start-up, running speeds on the ground and in the air, jumps,
// the hammer, facing, the respawn point, the countdown running out and the level-number advance.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/Key.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "player/ClimberFixture.h"

namespace playertest {
namespace {

using engine::Int3;
using engine::Vec3;

TEST(PlayerStart, FillsTheMapTableByNameAndStartsEveryLevelWithTwoTries) {
  game::Player::inBonusStage = true;
  game::Player::levelCleared = true;
  ClimberFixture f;
  // Cleared when the climber loads, before any frame.
  EXPECT_FALSE(game::Player::inBonusStage);
  EXPECT_FALSE(game::Player::levelCleared);
  f.Frame();
  game::Player& p = f.player();
  EXPECT_EQ(game::Player::life, 1);
  ASSERT_EQ(p.allMaps.size(), 7u);
  const char* names[] = {"BrickMap",          "SteelMap",      "ConveyorLeftBrick",
                         "ConveyorLeftSteel", "SteelVertical", "ConveyorRightBrick",
                         "ConveyorRightSteel"};
  for (size_t i = 0; i < 7; ++i) EXPECT_EQ(p.allMaps[i].get(), &f.Map(names[i])) << names[i];
  EXPECT_EQ(p.brickMap.get(), &f.Map("BrickMap"));
  EXPECT_EQ(p.conveyorLeftMap.get(), &f.Map("ConveyorLeftBrick"));
  EXPECT_EQ(p.conveyorRightMap.get(), &f.Map("ConveyorRightBrick"));
  EXPECT_EQ(p.hammerCol.get(), f.Named("Hammer").Get<engine::physics::BoxCollider>());
  EXPECT_EQ(p.hammer2Col.get(), f.Named("AirHitbox").Get<engine::physics::BoxCollider>());
  EXPECT_TRUE(p.canvas);
  EXPECT_TRUE(p.sound);
  EXPECT_TRUE(p.save);
}

TEST(PlayerStart, ALevelWithoutConveyorsLeavesThoseEntriesEmptyAndStillPlays) {
  ClimberFixture f("Plain");
  f.Settle();
  game::Player& p = f.player();
  // Nine children under the grid: the table has nine entries, only the first two filled.
  ASSERT_EQ(p.allMaps.size(), 9u);
  EXPECT_EQ(p.allMaps[0].get(), &f.Map("BrickMap"));
  EXPECT_EQ(p.allMaps[1].get(), &f.Map("SteelMap"));
  for (size_t i = 2; i < 9; ++i) EXPECT_FALSE(p.allMaps[i]) << i;
  EXPECT_FALSE(p.conveyorLeftMap);
  EXPECT_FALSE(p.conveyorRightMap);
  // The respawn search skips the empty entries and finds the steel floor.
  EXPECT_FLOAT_EQ(p.currentPosAdjusted.x, 0.04f);
  f.input.horizontal = 1;
  f.Frames(3);
  EXPECT_FLOAT_EQ(p.rb->velocity().x, 1.0f);
}

struct GroundSpeedCase {
  const char* floorMap;  // the map painted under the climber
  float input;
  float expected;
};

TEST(PlayerSpeed, OnTheGroundInputAddsToTheConveyorsCarry) {
  const GroundSpeedCase cases[] = {
      {"SteelMap", 1, 1},
      {"SteelMap", -1, -1},
      {"SteelMap", 0, 0},
      {"ConveyorRightSteel", 1, 1.5f},
      {"ConveyorRightSteel", -1, -0.5f},
      {"ConveyorRightSteel", 0, 0.5f},
      {"ConveyorLeftSteel", -1, -1.5f},
      {"ConveyorLeftSteel", 0, -0.5f},
      {"ConveyorLeftBrick", 1, 0.5f},
      {"ConveyorRightBrick", 0, 0.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.floorMap) + " input " + std::to_string(c.input));
    ClimberFixture f;
    if (std::string(c.floorMap) != "SteelMap") {
      f.Paint("SteelMap", -3, 3, -3, "");
      f.Paint(
          c.floorMap, -3, 3, -3,
          std::string(c.floorMap).find("Brick") != std::string::npos ? "ConveyorBrick" : "Steel");
    }
    f.Settle();
    f.input.horizontal = c.input;
    f.Frames(3);
    EXPECT_NEAR(f.player().rb->velocity().x, c.expected, 1e-5);
    // Standing on a conveyor-brick row never breaks it.
    EXPECT_EQ(f.player().brickCount, 0);
  }
}

TEST(PlayerSpeed, TheFirstAirborneFrameStopsTheRunUpThenAirControlIsThreeTenths) {
  ClimberFixture f;
  f.Settle();
  f.input.horizontal = 1;
  f.Frames(3);
  f.input.SetKeyDown(engine::input::Key::Space);
  struct Sample {
    bool grounded;
    float vx;
  };
  std::vector<Sample> samples;
  for (int i = 0; i < 120; ++i) {
    f.Frame();
    samples.push_back({f.player().grounded, f.player().rb->velocity().x});
  }
  size_t takeoff = 0;
  while (takeoff < samples.size() && samples[takeoff].grounded) ++takeoff;
  ASSERT_LT(takeoff, samples.size()) << "the climber never left the ground";
  size_t landing = takeoff;
  while (landing < samples.size() && !samples[landing].grounded) ++landing;
  ASSERT_LT(landing + 1, samples.size()) << "the climber never landed";
  ASSERT_GT(landing - takeoff, 2u);

  EXPECT_FLOAT_EQ(samples[takeoff].vx, 0) << "first airborne frame";
  for (size_t i = takeoff + 1; i < landing; ++i) EXPECT_FLOAT_EQ(samples[i].vx, 0.3f) << i;
  // The landing frame still uses the factor that the last airborne frame left.
  EXPECT_FLOAT_EQ(samples[landing].vx, 0.3f);
  EXPECT_FLOAT_EQ(samples[landing + 1].vx, 1.0f);
}

TEST(PlayerJump, ATouchJumpMetOnlyInTheAirWaitsForTheNextGround) {
  ClimberFixture f;
  f.Paint("SteelMap", -25, 25, -9, "Steel");  // a lower floor to land on
  f.Settle();
  // The floor under the climber opens. The jump button, pressed while the climber still stood,
  // is met by the climber only once it has left the ground.
  f.Paint("SteelMap", -2, 2, -3, "");
  ASSERT_GT(f.FramesUntil([&] { return !f.player().grounded; }, 30), 0);
  f.canvas().jump = true;
  f.Frames(5);
  EXPECT_FALSE(f.player().grounded);
  EXPECT_FALSE(f.canvas().canJump);
  EXPECT_TRUE(f.canvas().jump) << "left pending in the air";
  const int frames = f.FramesUntil([&] { return !f.canvas().jump; }, 120);
  ASSERT_GT(frames, 0) << "the pending jump was never made";
  // It was made on the first grounded frame, on the lower floor, with the impulse of 3 on a body
  // of mass 1.
  EXPECT_TRUE(f.player().grounded);
  EXPECT_LT(f.climber().Position().y, -0.3f);
  EXPECT_NEAR(f.player().rb->velocity().y, 3.0f, 0.2f);
}

TEST(PlayerJump, TwoRequestsBeforeAPhysicsStepHasMovedTheClimberAreOneJump) {
  // Sixty frames a second to fifty physics steps: one frame in six has no step. Whatever the
  // phase, asking on two frames in a row gives one impulse; the second request counts as made in
  // the air (Space is lost, the jump button's stays pending until the landing).
  for (bool touch : {false, true}) {
    for (int phase = 0; phase < 6; ++phase) {
      SCOPED_TRACE(testing::Message() << (touch ? "touch" : "Space") << ", phase " << phase);
      ClimberFixture f;
      f.Settle();
      f.Frames(phase);
      game::Player& p = f.player();
      const float floor = f.climber().Position().y;
      for (int i = 0; i < 2; ++i) {
        if (touch)
          f.canvas().JumpButton();
        else
          f.input.SetKeyDown(engine::input::Key::Space);
        f.Frame();
        EXPECT_NEAR(p.rb->velocity().y, 3.0f, 0.2f) << "request " << i + 1;
      }
      float peak = floor;
      const int airborne = f.FramesUntil([&] {
        peak = std::max(peak, f.climber().Position().y);
        return p.grounded;
      });
      ASSERT_GT(airborne, 20);
      EXPECT_NEAR(peak - floor, 0.6f, 0.05f);
      if (touch) {
        EXPECT_FALSE(f.canvas().jump) << "the pending jump is made on landing";
        EXPECT_NEAR(p.rb->velocity().y, 3.0f, 0.2f);
      } else {
        f.Frames(10);
        EXPECT_NEAR(f.climber().Position().y, floor, 0.002f) << "back on the floor, and stays";
      }
    }
  }
}

TEST(PlayerJump, SpaceInTheAirDoesNothing) {
  ClimberFixture f("3", /*paintFloor=*/false);
  f.Frames(5);
  ASSERT_FALSE(f.player().grounded);
  const float vy = f.player().rb->velocity().y;
  f.input.SetKeyDown(engine::input::Key::Space);
  f.Frame();
  EXPECT_LT(f.player().rb->velocity().y, vy);
  EXPECT_EQ(f.player().currentPosAdjusted, (Vec3{0, -0.399f, 0}));
}

TEST(PlayerHammer, ASwingOnTheGroundLastsThreeTenthsAndItsColliderFollowsAFrameLate) {
  ClimberFixture f;
  f.Settle();
  game::Player& p = f.player();
  auto* hammer = p.hammerCol.get();
  f.input.horizontal = 1;
  f.canvas().hit = true;
  f.Frame();
  EXPECT_TRUE(p.attacking);
  EXPECT_FALSE(f.canvas().hit);
  EXPECT_FALSE(hammer->enabled()) << "on only from the frame after the swing starts";
  const double start = f.time().time();
  f.Frame();
  EXPECT_TRUE(hammer->enabled());
  EXPECT_EQ(p.anim->state, "PlayerHit");
  // A second request during the swing is dropped and does not lengthen it.
  f.canvas().hit = true;
  f.Frame();
  EXPECT_FALSE(f.canvas().hit);
  while (p.attacking) {
    // Held still, vertical speed included, whatever the input.
    EXPECT_EQ(p.rb->velocity().x, 0);
    EXPECT_EQ(p.rb->velocity().y, 0);
    f.Frame();
  }
  EXPECT_NEAR(f.time().time() - start, 0.3, 1.5 * kFrame);
  EXPECT_TRUE(hammer->enabled()) << "off only from the frame after the swing ends";
  f.Frame();
  EXPECT_FALSE(hammer->enabled());
}

TEST(PlayerHammer, ARequestInTheAirIsLost) {
  ClimberFixture f("3", /*paintFloor=*/false);
  f.Frames(3);
  f.input.SetKeyDown(engine::input::Key::F);
  f.canvas().hit = true;
  f.Frame();
  EXPECT_FALSE(f.player().attacking);
  EXPECT_FALSE(f.canvas().hit);
  // The air hitbox is on while airborne.
  EXPECT_TRUE(f.player().hammer2Col->enabled());
  EXPECT_EQ(f.player().anim->state, "PlayerFall");
}

TEST(PlayerFacing, OnlyAFullLeftOrRightTurnsTheClimber) {
  struct Step {
    bool buttonPressed;
    int32_t direction;
    float axis;
    float scaleX;
  };
  const Step steps[] = {
      {false, 0, -1, -1},  // the axis to the left
      {false, 0, 0, -1},   // let go: keeps facing left
      {false, 0, 1, 1},    // the axis to the right
      {true, -1, 1, -1},   // a held touch button wins over the axis
      {true, 0, 1, -1},    // a held button with no direction gives no input
      {false, -1, 0, -1},  // a released button's direction is not read
      {false, 1, 1, 1},
  };
  ClimberFixture f;
  f.Settle();
  for (const auto& s : steps) {
    f.canvas().buttonPressed = s.buttonPressed;
    f.canvas().direction = s.direction;
    f.input.horizontal = s.axis;
    f.Frame();
    EXPECT_EQ(f.climber().localScale().x, s.scaleX)
        << "button " << s.buttonPressed << " direction " << s.direction << " axis " << s.axis;
    EXPECT_EQ(f.climber().localScale().y, 1);
  }
}

struct RespawnCase {
  const char* name;
  std::vector<int> brickColumns;  // tiles on row -3 of the brick map
  std::vector<int> steelColumns;  // and of the steel map
  float climberX;
  float expectedX;
};

TEST(PlayerGround, FoundFromTheAirByAnyOfTheFourProbesWithinTheirReach) {
  // A slab on the ground layer, its top `gap` below the feet of a climber held still in the air;
  // `at` is where its middle lies across the feet (0: the left edge, 1: the right edge).
  struct Case {
    const char* name;
    float at, width, gap;
    bool grounded;
  };
  const Case cases[] = {
      {"wide, just within reach", 0.5f, 1.0f, 0.019f, true},
      {"wide, just beyond reach", 0.5f, 1.0f, 0.0205f, false},
      {"wide, well below", 0.5f, 1.0f, 0.1f, false},
      {"a sliver under the left probe", 0, 0.004f, 0.01f, true},
      {"a sliver under the right probe", 1, 0.004f, 0.01f, true},
      {"a sliver between two probes", 1.0f / 6, 0.004f, 0.01f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClimberFixture f("3", /*paintFloor=*/false);
    engine::physics::RigidBody& body = *f.climber().Get<engine::physics::RigidBody>();
    body.SetGravityScale(0);
    body.SetVelocity({0, 0});
    f.climber().SetPosition(Vec3{0, 0.5f, 0});
    f.Frames(2);
    ASSERT_FALSE(f.player().grounded);
    const engine::Rect feet = f.climber().Get<engine::physics::BoxCollider>()->Bounds();
    engine::Object& slab = f.world().NewObject("Slab");
    slab.SetLayer("Ground");
    const float height = 0.04f;
    slab.SetPosition(Vec3{feet.MinX() + c.at * feet.w, feet.MinY() - c.gap - height / 2, 0});
    f.world().Add<engine::physics::BoxCollider>(slab).size = {c.width, height};
    f.world().Enter(slab);
    f.Frame();
    EXPECT_EQ(f.player().grounded, c.grounded);
  }
}

TEST(PlayerRespawn, LooksThreeRowsDownUnderThenLeftThenRightAndLaterMapsWin) {
  const RespawnCase cases[] = {
      {"right under", {}, {0}, 0.04f, 0.04f},
      {"under before left", {}, {-1, 0}, 0.01f, 0.04f},
      {"left when none under", {}, {-1}, 0.01f, -0.04f},
      {"right when none under or left", {-1}, {1}, 0.01f, 0.12f},
      {"the steel map overrides the brick map", {1}, {-1}, 0.01f, -0.04f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClimberFixture f("3", /*paintFloor=*/false);
    for (int x : c.brickColumns) f.Paint("BrickMap", x, x, -3, "GrassBrick");
    for (int x : c.steelColumns) f.Paint("SteelMap", x, x, -3, "Steel");
    f.climber().SetPosition(Vec3{c.climberX, 0.04f, 0});
    f.Settle();
    const game::Player& p = f.player();
    EXPECT_FLOAT_EQ(p.currentPosAdjusted.x, c.expectedX);
    EXPECT_FLOAT_EQ(p.currentPosAdjusted.y, f.climber().Position().y);
    EXPECT_EQ(p.currentPosAdjusted.z, 0);
    EXPECT_EQ(p.currentPosTracker, f.climber().Position());
  }
}

TEST(PlayerRespawn, GroundThatNoMapHoldsLeavesThePointAsItWas) {
  ClimberFixture f("3", /*paintFloor=*/false);
  // A plain solid slab on the ground layer, not a tile map.
  engine::Object& slab = f.world().NewObject("Slab");
  slab.SetLayer("Ground");
  slab.SetPosition(Vec3{0, -0.2f, 0});
  f.world().Add<engine::physics::BoxCollider>(slab).size = {1.0f, 0.08f};
  f.world().Enter(slab);
  f.Frames(2);
  EXPECT_EQ(f.player().currentPosAdjusted, (Vec3{0, -0.399f, 0}));
  f.Settle();
  EXPECT_EQ(f.player().currentPosAdjusted, (Vec3{0, -0.399f, 0}));
}

TEST(PlayerCountdown, RunningOutStopsTimeOnceAndLoadsTheTallyInRealTime) {
  for (float value : {0.0f, -0.5f}) {
    SCOPED_TRACE(value);
    ClimberFixture f;
    f.Settle();
    game::Timer::timer = value;
    f.Frame();
    EXPECT_EQ(f.time().timeScale(), 0);
    const double real = f.time().realtime();
    const int frames = f.FramesUntil([&] { return f.Scene() == "LevelEndScene"; }, 200);
    ASSERT_GT(frames, 0);
    EXPECT_NEAR(f.time().realtime() - real, 1.5, 1.5 * kFrame);
    // Nothing saved, and the level is not won: the tally plays the same level again.
    EXPECT_EQ(f.Saved()->levelNo, 1);
    EXPECT_FALSE(game::Player::levelCleared);
  }
}

TEST(PlayerCountdown, APositiveCountdownOrAPausedGameDoesNotEndTheLevel) {
  ClimberFixture f;
  f.Settle();
  game::Timer::timer = 0.01f;
  f.Frames(5);
  EXPECT_EQ(f.time().timeScale(), 1);
  // Paused with the countdown out: the check waits for the game to go on.
  f.time().SetTimeScale(0);
  game::Timer::timer = 0;
  f.Frames(200);
  EXPECT_EQ(f.Scene(), "3");
  f.time().SetTimeScale(1);
  f.Frame();
  EXPECT_EQ(f.time().timeScale(), 0);
  EXPECT_GT(f.FramesUntil([&] { return f.Scene() == "LevelEndScene"; }, 200), 0);
}

}  // namespace
}  // namespace playertest
