// Platform streams: where their platforms start, when the next one is released, where each one
// leaves the play field, the start delay under pause, and standing still once the level is won.
#include <gtest/gtest.h>

#include "creatures/BonusFixture.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "mountain/PlatformController.h"
#include "mountain/PlatformCreator.h"

namespace bonustest {
namespace {

using game::PlatformController;
using game::PlatformCreator;

size_t PlatformCount(engine::World& w) {
  return w.FindAllWithTag("Platform").size();
}

TEST(PlatformStream, StartsFromTheSourceOrItsMirrorAcross) {
  struct Case {
    bool moveToRight;
    float sourceX;
    float startX;
  };
  for (const Case& c : {Case{false, -1.2f, 1.2f}, Case{true, -1.2f, -1.2f}, Case{false, 1.2f, 1.2f},
                        Case{true, 1.2f, 1.2f}}) {
    BonusFixture f("Platforms");
    auto& source = f.Only<PlatformCreator>();
    source.moveToRight = c.moveToRight;
    source.object().SetPosition({c.sourceX, 0.5f, 0});
    f.Frames(1);
    ASSERT_TRUE(source.obj) << c.moveToRight << " " << c.sourceX;
    EXPECT_FLOAT_EQ(source.obj->Position().x, c.startX) << c.moveToRight << " " << c.sourceX;
    EXPECT_FLOAT_EQ(source.obj->Position().y, 0.5f);
    auto* sent = source.obj->Get<PlatformController>();
    EXPECT_EQ(sent->speed, 1.2f);
    EXPECT_EQ(sent->moveToRight, c.moveToRight);
  }
}

// The platform is held still at the given x; the threshold is 0.4.
TEST(PlatformStream, ReleasesTheNextPlatformTheFrameAfterThePassingOfTheThreshold) {
  struct Case {
    bool moveToRight;
    float short_;  // not yet past
    float passed;  // past
  };
  for (const Case& c : {Case{true, 0.4f, 0.4001f}, Case{false, -0.3999f, -0.4f}}) {
    BonusFixture f("Platforms");
    auto& source = f.Only<PlatformCreator>();
    source.moveToRight = c.moveToRight;
    f.Frames(1);
    engine::Object* first = source.obj.get();
    ASSERT_TRUE(first);
    first->Get<PlatformController>()->speed = 0;

    first->SetPosition({c.short_, 0.5f, 0});
    f.Frames(3);
    EXPECT_TRUE(source.isCreated) << c.moveToRight;
    EXPECT_EQ(source.obj.get(), first);
    EXPECT_EQ(PlatformCount(f.world()), 1u);

    first->SetPosition({c.passed, 0.5f, 0});
    f.Frames(1);
    EXPECT_FALSE(source.isCreated) << c.moveToRight;
    EXPECT_EQ(PlatformCount(f.world()), 1u);
    f.Frames(1);
    EXPECT_TRUE(source.isCreated);
    ASSERT_NE(source.obj.get(), first);
    EXPECT_FLOAT_EQ(source.obj->Position().x, 1.2f * (c.moveToRight ? -1 : 1));
    EXPECT_EQ(PlatformCount(f.world()), 2u);
  }
}

// The platform sprite is 0.32 wide: its edges lie 0.16 either side of its position.
TEST(PlatformStream, PlatformsLeaveAtTheirOwnSidesExit) {
  struct Case {
    bool moveToRight;
    float x;
    bool gone;
  };
  const Case cases[] = {
      {true, 1.27f + 0.16f, false},    // left edge short of 1.278
      {true, 1.285f + 0.16f, true},    // left edge past 1.278
      {false, -1.30f - 0.16f, false},  // right edge past -1.278 but short of -1.494
      {false, -1.50f - 0.16f, true},   // right edge past -1.494
  };
  for (const Case& c : cases) {
    BonusFixture f("Field");
    engine::Object* p = f.world().Instantiate("Platform", {c.x, 0.5f, 0});
    ASSERT_TRUE(p);
    auto* controller = p->Get<PlatformController>();
    controller->moveToRight = c.moveToRight;
    const engine::ObjectHandle h = p->handle();
    f.Frames(3);
    EXPECT_EQ(!h, c.gone) << c.moveToRight << " " << c.x;
  }
}

TEST(PlatformStream, APlatformMovingRightGoesOnTheFrameItsLeftEdgeReachesTheExit) {
  BonusFixture f("Field");
  engine::Object* p = f.world().Instantiate("Platform", {1.0f, 0.5f, 0});
  auto* controller = p->Get<PlatformController>();
  controller->moveToRight = true;
  controller->speed = 0.6f;  // 0.01 a frame
  const engine::ObjectHandle h = p->handle();
  float lastX = 0;
  int frames = 0;
  while (h && frames < 200) {
    lastX = h->Position().x;
    f.Frames(1);
    ++frames;
  }
  ASSERT_FALSE(h);
  // It moved once more in its last frame, and only then did its left edge reach 1.278.
  EXPECT_LT(lastX - 0.16f, PlatformController::kRightExit);
  EXPECT_GE(lastX + 0.01f - 0.16f, PlatformController::kRightExit - 1e-5f);
}

TEST(PlatformStream, TheStartDelayIsGameTimeAndStandsStillWhilePaused) {
  BonusFixture f("Platforms");
  auto& source = f.Only<PlatformCreator>();
  source.addDelay = true;
  source.startDelay = 2;
  f.Frames(60);
  EXPECT_TRUE(source.stopMovement);
  f.engine->time().SetTimeScale(0);
  f.Frames(300);
  EXPECT_TRUE(source.stopMovement);
  EXPECT_EQ(PlatformCount(f.world()), 0u);
  f.engine->time().SetTimeScale(1);
  f.Frames(59);  // 1.98 s of game time in all
  EXPECT_EQ(PlatformCount(f.world()), 0u);
  f.Frames(6);
  EXPECT_FALSE(source.stopMovement);
  EXPECT_EQ(PlatformCount(f.world()), 1u);
}

TEST(PlatformStream, WithoutADelayTheFirstPlatformGoesAtOnce) {
  BonusFixture f("Platforms");
  f.Frames(1);
  EXPECT_FALSE(f.Only<PlatformCreator>().stopMovement);
  EXPECT_EQ(PlatformCount(f.world()), 1u);
}

TEST(PlatformStream, EverythingStandsStillOnceTheLevelIsCleared) {
  BonusFixture f("Platforms");
  auto& source = f.Only<PlatformCreator>();
  source.moveToRight = true;  // from -1.2, 0.02 a frame
  f.Frames(1);
  engine::Object* first = source.obj.get();
  while (source.isCreated) f.Frames(1);
  // The first platform has just passed the threshold: the next frame sends the second.
  game::Player::levelCleared = true;
  const float firstX = first->Position().x;
  f.Frames(1);
  EXPECT_NEAR(first->Position().x, firstX + 0.02f, 1e-5f);  // its last move
  EXPECT_EQ(first->Get<PlatformController>()->speed, 0);
  engine::Object* second = source.obj.get();
  ASSERT_NE(second, first);

  f.Frames(1);  // the second one's own first frame: one move
  EXPECT_NEAR(second->Position().x, -1.2f + 0.02f, 1e-5f);
  EXPECT_EQ(second->Get<PlatformController>()->speed, 0);

  const float stillFirst = first->Position().x;
  f.Frames(60);
  EXPECT_FLOAT_EQ(first->Position().x, stillFirst);
  EXPECT_NEAR(second->Position().x, -1.2f + 0.02f, 1e-5f);
  // The second platform stopped short of the threshold: no third one comes.
  EXPECT_EQ(PlatformCount(f.world()), 2u);
  EXPECT_TRUE(source.isCreated);
}

}  // namespace
}  // namespace bonustest
