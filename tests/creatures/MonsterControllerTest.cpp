// The monster: turning at holes and fetching an ice block that mends them, wrapping at the sides,
// stunned by the hammer or a fall and coming back healthy, gone in the bonus stage.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "creatures/CreaturesFixture.h"
#include "creatures/MonsterController.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/render/Animator.h"
#include "mountain/IcePart.h"

namespace creaturestest {
namespace {

using game::MonsterController;

// The template's monster stands on a floor whose top is at y = 0 at this height.
constexpr float kRestY = 0.0815f;
constexpr int kFloorRow = -1;
constexpr int kLowerRow = -7;  // the floor below: top at y = -0.48
constexpr float kWalkStep = 0.15f * kFrame;
constexpr float kRunStep = 0.45f * kFrame;

struct Walk {
  CreaturesFixture f{"Floors"};
  engine::ObjectHandle obj;

  // A floor across the whole play field (and beyond the wrap edges).
  Walk() {
    f.Paint("BrickMap", -29, 29, kFloorRow, "GrassBrick");
    f.Frame();
  }
  MonsterController& Spawn(float x, bool moveLeft) {
    obj = f.world().Instantiate("Monster", {x, kRestY, 0})->handle();
    MonsterController& m = *obj->Get<MonsterController>();
    m.moveLeft = moveLeft;
    return m;
  }
  MonsterController& m() { return *obj->Get<MonsterController>(); }
  float x() { return obj->Position().x; }
  float y() { return obj->Position().y; }
};

TEST(MonsterController, TurnsBeforeAHoleRunsToTheSideAndBringsAnIceBlockThatMendsIt) {
  struct Case {
    const char* what;
    float startX;
    bool moveLeft;
    float runEdge;    // where the run turns
    float iceScaleX;  // the block slides back toward the hole
  };
  const std::vector<Case> cases = {
      {"walking left: the run turns past 1.67", 0.4f, true, 1.67f, 1},
      {"walking right: the run turns past -1.45", -0.4f, false, -1.45f, -1},
  };
  for (const Case& c : cases) {
    Walk w;
    w.f.Paint("BrickMap", -1, 0, kFloorRow, "");  // a hole from x = -0.08 to 0.08
    MonsterController& m = w.Spawn(c.startX, c.moveLeft);
    const float dir = c.moveLeft ? -1.0f : 1.0f;  // toward the hole

    // It turns while its probes, 0.06 and 0.08 ahead, both find the hole: before it gets there.
    ASSERT_GT(w.f.FramesUntil([&] { return m.goFast; }, 300), 0) << c.what;
    EXPECT_NEAR(w.x(), -dir * 0.14f, 0.004f) << c.what;
    EXPECT_NE(m.moveLeft, c.moveLeft) << c.what;
    EXPECT_TRUE(m.dirSwapped);
    EXPECT_EQ(w.obj->localScale().x, c.moveLeft ? -1.0f : 1.0f) << c.what;

    // The run: three times the walking speed, away from the hole, without probing.
    float before = w.x();
    w.f.Frame();
    w.f.Frame();
    float now = w.x();
    EXPECT_NEAR(now - before, -dir * 2 * kRunStep, 1e-4) << c.what;
    float prev = now;
    while (m.goFast) {
      prev = w.x();
      w.f.Frame();
      ASSERT_LT(std::fabs(w.x()), 1.68f) << c.what << ": a fetch run never wraps";
    }
    // It turned on the first frame past its edge, and left a block just ahead of itself.
    EXPECT_TRUE(-dir > 0 ? prev > c.runEdge : prev < c.runEdge) << c.what << " " << prev;
    EXPECT_LT(std::fabs(prev - c.runEdge), kRunStep + 1e-4) << c.what << " " << prev;
    EXPECT_EQ(m.moveLeft, c.moveLeft) << c.what;
    engine::Object* block = w.f.world().Find("IceBlock");
    ASSERT_NE(block, nullptr) << c.what;
    EXPECT_NEAR(block->Position().x, prev + dir * 0.1161f, 1e-4) << c.what;
    EXPECT_NEAR(block->Position().y, kRestY - 0.016f, 1e-4) << c.what;
    EXPECT_EQ(block->localScale().x, c.iceScaleX) << c.what;
    ASSERT_NE(block->Get<game::IcePart>(), nullptr);

    // The block slides ahead of the monster into the hole and paints it shut; the monster walks
    // on over the mended floor without falling.
    const engine::ObjectHandle b = block->handle();
    ASSERT_GT(w.f.FramesUntil([&] { return !b; }, 1200), 0) << c.what;
    EXPECT_EQ(w.f.TileName("BrickMap", -1, kFloorRow), "GrassBrick") << c.what;
    EXPECT_EQ(w.f.TileName("BrickMap", 0, kFloorRow), "GrassBrick") << c.what;
    ASSERT_GT(w.f.FramesUntil([&] { return dir * w.x() < -0.2f; }, 1200), 0) << c.what;
    EXPECT_FALSE(m.goFast);
    EXPECT_FALSE(m.isDamaged) << c.what;
    EXPECT_NEAR(w.y(), kRestY, 1e-3) << c.what;
  }
}

TEST(MonsterController, WrapsPastOneSideToTheOtherAtTheSameHeight) {
  struct Case {
    float startX;
    bool moveLeft;
    float edge, reappears;
  };
  for (const Case& c : {Case{-1.6f, true, -1.67f, 1.45f}, Case{1.6f, false, 1.67f, -1.45f}}) {
    Walk w;
    w.Spawn(c.startX, c.moveLeft);
    w.f.Frames(5);
    float prev = w.x();
    const int frames = w.f.FramesUntil([&] {
      const bool jumped = std::fabs(w.x() - prev) > 0.1f;
      if (!jumped) prev = w.x();
      return jumped;
    });
    ASSERT_GT(frames, 0);
    EXPECT_LT(std::fabs(prev - c.edge), kWalkStep + 1e-4) << "it went past " << c.edge;
    EXPECT_NEAR(w.x(), c.reappears, kWalkStep + 1e-5);
    EXPECT_NEAR(w.y(), kRestY, 1e-4);
    EXPECT_FALSE(w.m().isDamaged);
  }
}

TEST(MonsterController, TheHammerStunsItOnlyInsideItsBand) {
  struct Case {
    float x;
    bool moveLeft;
    bool stunned;
  };
  // Its collider is on only within -1.01 < x < 0.92, and a blow counts only within
  // -0.963 < x < 0.952.
  const std::vector<Case> cases = {
      {0.0f, true, true},    {0.9f, false, true},  {-0.955f, false, true},
      {-0.97f, true, false}, {0.93f, true, false}, {1.2f, true, false},
  };
  for (const Case& c : cases) {
    Walk w;
    MonsterController& m = w.Spawn(c.x, c.moveLeft);
    w.f.Frames(2);
    w.f.Strike("Hammer", w.obj->Position());
    w.f.Frames(2);
    EXPECT_EQ(m.isDamaged, c.stunned) << "x " << c.x;
    EXPECT_EQ(m.moveLeft, c.stunned ? !c.moveLeft : c.moveLeft) << "x " << c.x;
    EXPECT_EQ(w.f.Played("sounds/hitEnemy.ogg"), c.stunned ? 1 : 0) << "x " << c.x;
    EXPECT_EQ(game::CanvasManager::score, 0);
    if (!c.stunned) continue;
    EXPECT_FALSE(m.col->enabled());
    EXPECT_EQ(m.anim->state, "MonsterHitWalk");
    // It walks away at its walking speed, facing the new way.
    const float before = w.x();
    w.f.Frame();
    EXPECT_NEAR(w.x() - before, c.moveLeft ? kWalkStep : -kWalkStep, 1e-5) << "x " << c.x;
    EXPECT_EQ(w.obj->localScale().x, c.moveLeft ? -1.0f : 1.0f);
    // A second blow while stunned does nothing.
    w.f.Park("Hammer");
    w.f.Frames(2);
    w.f.Strike("Hammer", w.obj->Position());
    w.f.Frames(2);
    EXPECT_EQ(m.moveLeft, !c.moveLeft) << "x " << c.x;
    EXPECT_EQ(w.f.Played("sounds/hitEnemy.ogg"), 1);
  }
}

TEST(MonsterController, OutsideItsBandItsColliderStaysOffWithoutTouchingThePhysicsWorld) {
  // Healthy, it wants its collider on; outside its band, off. Only the second reaches the physics
  // world, so walking there, or standing still there while the game is paused, makes and
  // destroys nothing frame after frame.
  Walk w;
  MonsterController& m = w.Spawn(1.2f, false);
  w.f.Frames(2);
  ASSERT_FALSE(m.col->enabled());
  const auto& physics = w.f.world().system<engine::physics::PhysicsScene>()->physics();
  const std::uint64_t shapes = physics.ShapeVersion();
  w.f.Frames(10);
  EXPECT_FALSE(m.col->enabled());
  EXPECT_EQ(physics.ShapeVersion(), shapes) << "walking outside its band";
  w.f.time().SetTimeScale(0);
  w.f.Frames(10);
  EXPECT_EQ(physics.ShapeVersion(), shapes) << "standing still outside its band";
  w.f.time().SetTimeScale(1);
  // Walking back into its band turns it on again.
  m.moveLeft = true;
  ASSERT_GT(w.f.FramesUntil([&] { return w.x() < 0.9f; }, 300), 0);
  w.f.Frame();
  EXPECT_TRUE(m.col->enabled());
}

TEST(MonsterController, TheAirHitboxDoesNotStunIt) {
  Walk w;
  MonsterController& m = w.Spawn(0, true);
  w.f.Frames(2);
  w.f.Strike("Hammer2", w.obj->Position());
  w.f.Frames(3);
  EXPECT_FALSE(m.isDamaged);
  EXPECT_TRUE(m.moveLeft);
}

TEST(MonsterController, AFallStunsItOnceAndItComesBackHealthyOnItsOwnFloorFromTheOtherSide) {
  Walk w;
  w.f.Paint("BrickMap", -29, 29, kLowerRow, "DirtBrick");
  MonsterController& m = w.Spawn(0, true);
  w.f.Frames(3);
  EXPECT_EQ(m.startY, kRestY);
  w.f.Paint("BrickMap", -2, 1, kFloorRow, "");  // the floor breaks under it

  ASSERT_GT(w.f.FramesUntil([&] { return m.isDamaged; }, 60), 0);
  EXPECT_EQ(w.f.Played("sounds/enemyFall.ogg"), 1);
  EXPECT_EQ(m.speed, 0);
  // The hole made it turn before it fell, so it still counts as fetching: it walks on at the
  // run's speed, stunned, and the return edge comes before the run's turning edge.
  EXPECT_TRUE(m.goFast);
  EXPECT_FALSE(m.moveLeft);
  ASSERT_GT(
      w.f.FramesUntil([&] { return w.y() < -0.3f && std::fabs(m.rb->velocity().y) < 0.01f; }, 120),
      0);
  EXPECT_EQ(m.anim->state, "MonsterHitWalk");
  EXPECT_FALSE(m.col->enabled());

  float prev = w.x();
  ASSERT_GT(w.f.FramesUntil([&] {
    if (m.isDamaged) prev = w.x();
    return !m.isDamaged;
  }),
            0);
  // The frame that took it past 1.368 brought it back.
  EXPECT_LE(prev, 1.368f);
  EXPECT_GT(prev, 1.368f - kRunStep - 1e-4f);
  EXPECT_EQ(w.x(), -1.67f);
  EXPECT_EQ(w.y(), kRestY);
  EXPECT_FALSE(m.goFast);
  EXPECT_TRUE(m.col->enabled());

  w.f.Frames(120);
  EXPECT_FALSE(m.isDamaged);
  EXPECT_EQ(m.anim->state, "MonsterWalk");
  EXPECT_NEAR(w.y(), kRestY, 1e-3);
  EXPECT_NEAR(w.x(), -1.67f + 120 * kWalkStep, 0.01f);
  EXPECT_EQ(w.f.Played("sounds/enemyFall.ogg"), 1);
}

TEST(MonsterController, IsGoneOnTheFrameTheClimberEntersTheBonusStage) {
  Walk w;
  w.Spawn(0, true);
  w.f.Frames(5);
  game::Player::inBonusStage = true;
  w.f.Frame();
  EXPECT_FALSE(w.obj);
}

}  // namespace
}  // namespace creaturestest

namespace creaturestest {
namespace {

// A blow that lands in the step right after the monster turned at a hole used to leave its "no
// ground ahead" flag set for good (a stunned monster does not probe), so it stood still forever.
TEST(MonsterController, ABlowJustAfterItTurnsAtAHoleStillSendsItWalkingAway) {
  for (float startX : {0.40f, 0.4025f, 0.405f, 0.4075f}) {
    Walk w;
    w.f.Paint("BrickMap", -1, 0, kFloorRow, "");  // a hole from x = -0.08 to 0.08
    MonsterController& m = w.Spawn(startX, true);
    ASSERT_GT(w.f.FramesUntil([&] { return m.goFast; }, 300), 0);
    w.f.Strike("Hammer", w.obj->Position());
    ASSERT_GT(w.f.FramesUntil([&] { return m.isDamaged; }, 10), 0) << "start " << startX;
    const float stunnedAt = w.x();
    w.f.Frames(30);
    EXPECT_GT(std::fabs(w.x() - stunnedAt), 0.05f) << "start " << startX;
  }
}

}  // namespace
}  // namespace creaturestest

namespace creaturestest {
namespace {

// A floor that breaks under the monster while a frame holds two or three physics steps (a hitch):
// it finds no ground ahead and is already falling on the same frame, so it turns and is stunned at
// once. It must still walk on, fall, and come back healthy from the other side.
// Knocked back by a blow while walking right, it walks left, stunned, to the return edge at the
// left and comes back healthy at the right-hand side, at its starting height, walking on left.
TEST(MonsterController, AStunnedMonsterWalkingLeftComesBackFromTheRight) {
  Walk w;
  MonsterController& m = w.Spawn(0.5f, false);
  w.f.Frames(2);
  w.f.Strike("Hammer", w.obj->Position());
  ASSERT_GT(w.f.FramesUntil([&] { return m.isDamaged; }, 5), 0);
  w.f.Park("Hammer");
  ASSERT_TRUE(m.moveLeft);
  float prev = w.x();
  ASSERT_GT(w.f.FramesUntil(
                [&] {
                  if (m.isDamaged) prev = w.x();
                  return !m.isDamaged;
                },
                1000),
            0);
  // The frame that took it past -1.368 brought it back.
  EXPECT_GE(prev, -1.368f);
  EXPECT_LT(prev, -1.368f + kWalkStep + 1e-4f);
  EXPECT_EQ(w.x(), 1.67f);
  EXPECT_EQ(w.y(), kRestY);
  EXPECT_FALSE(m.goFast);
  EXPECT_TRUE(m.col->enabled());
  w.f.Frames(60);
  EXPECT_FALSE(m.isDamaged);
  EXPECT_EQ(m.anim->state, "MonsterWalk");
  EXPECT_NEAR(w.x(), 1.67f - 60 * kWalkStep, 1e-3f);
}

TEST(MonsterController, AFallNoticedOnTheFrameItTurnsStillSendsItWalkingAway) {
  for (int fps : {60, 30, 20}) {
    for (int phase = 0; phase < 3; ++phase) {
      SCOPED_TRACE(testing::Message() << fps << " frames a second, phase " << phase);
      const float dt = 1.0f / static_cast<float>(fps);
      Walk w;
      w.f.Paint("BrickMap", -29, 29, kLowerRow, "DirtBrick");
      MonsterController& m = w.Spawn(0, true);
      w.f.Frames(3 + phase, dt);
      w.f.Paint("BrickMap", -2, 1, kFloorRow, "");  // the floor breaks under it
      int frames = 0;
      while (!m.isDamaged && frames++ < 60) w.f.Frame(dt);
      ASSERT_TRUE(m.isDamaged);
      const float stunnedAt = w.x();
      w.f.Frames(fps, dt);
      EXPECT_GT(std::fabs(w.x() - stunnedAt), 0.2f) << "it stood still";
      frames = 0;
      while (m.isDamaged && frames++ < 10 * fps) w.f.Frame(dt);
      EXPECT_FALSE(m.isDamaged) << "it never came back";
      EXPECT_EQ(w.y(), kRestY);
    }
  }
}

}  // namespace
}  // namespace creaturestest
