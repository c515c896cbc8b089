// The bonus birds: entering from alternate sides, the first from the left; turning at the middle;
// gone past their side; and hanging still once the climber has caught one.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "creatures/BigBird.h"
#include "creatures/BigBirdCreator.h"
#include "creatures/BonusFixture.h"
#include "engine/core/Object.h"
#include "engine/render/Animator.h"

namespace bonustest {
namespace {

using game::BigBird;
using game::BigBirdCreator;

constexpr float kStep = 2.0f / 60.0f;  // the template's speed of 2, one frame

// What one bird did from its first frame until it was gone.
struct Flight {
  BigBird::Direction dir;
  float entryX = 0;
  float maxX = -10, minX = 10;
  float scaleGoingIn = 0, scaleGoingOut = 0;
  float lastX = 0, beforeLastX = 0;  // the last two positions seen before it was gone
};

Flight FollowBird(BonusFixture& f, BigBirdCreator& creator) {
  while (!creator.obj) f.Frames(1);
  const engine::ObjectHandle h = creator.obj;
  Flight fl;
  fl.dir = h->Get<BigBird>()->dir;
  fl.entryX = h->Position().x;
  fl.lastX = fl.beforeLastX = fl.entryX;
  for (int i = 0; i < 400 && h; ++i) {
    f.Frames(1);
    if (!h) break;
    const float x = h->Position().x;
    fl.beforeLastX = fl.lastX;
    fl.lastX = x;
    fl.maxX = std::max(fl.maxX, x);
    fl.minX = std::min(fl.minX, x);
    const bool goingIn = fl.dir == BigBird::Direction::Right ? h->Get<BigBird>()->movingRight
                                                             : h->Get<BigBird>()->movingLeft;
    (goingIn ? fl.scaleGoingIn : fl.scaleGoingOut) = h->localScale().x;
  }
  EXPECT_FALSE(h) << "the bird never left";
  return fl;
}

TEST(BigBird, BirdsComeInTurnFromTheLeftAndTheRightAndGoPastTheirSide) {
  BonusFixture f("Summit");
  auto& creator = f.Only<BigBirdCreator>();
  std::vector<Flight> flights;
  for (int i = 0; i < 3; ++i) flights.push_back(FollowBird(f, creator));

  for (size_t i = 0; i < flights.size(); ++i) {
    const Flight& fl = flights[i];
    const bool fromLeft = i % 2 == 0;
    SCOPED_TRACE(i);
    EXPECT_EQ(fl.dir, fromLeft ? BigBird::Direction::Right : BigBird::Direction::Left);
    EXPECT_FLOAT_EQ(fl.entryX, fromLeft ? -1.445f : 1.445f);
    if (fromLeft) {
      EXPECT_EQ(fl.scaleGoingIn, -1);  // flying right
      EXPECT_EQ(fl.scaleGoingOut, 1);
      EXPECT_GT(fl.maxX, 0);
      EXPECT_LT(fl.maxX, kStep + 1e-5f);  // turned as soon as it passed the middle
      // Destroyed on the frame after it was first seen beyond its side.
      EXPECT_LT(fl.lastX, -1.445f);
      EXPECT_GE(fl.beforeLastX, -1.445f);
    } else {
      EXPECT_EQ(fl.scaleGoingIn, 1);  // flying left
      EXPECT_EQ(fl.scaleGoingOut, -1);
      EXPECT_LT(fl.minX, 0);
      EXPECT_GT(fl.minX, -kStep - 1e-5f);
      EXPECT_GT(fl.lastX, 1.445f);
      EXPECT_LE(fl.beforeLastX, 1.445f);
    }
  }
  // The fourth follows, as a child of the creator at its height.
  f.Frames(2);
  ASSERT_TRUE(creator.obj);
  EXPECT_EQ(creator.obj->parent(), &creator.object());
  EXPECT_FLOAT_EQ(creator.obj->Position().y, 0.8f);
}

TEST(BigBird, ACaughtBirdMakesOneMoveAtOneAndAHalfTimesItsSpeedThenHangsStill) {
  BonusFixture f("Summit");
  auto& creator = f.Only<BigBirdCreator>();
  f.Frames(10);  // flying right, in from the left
  const engine::ObjectHandle bird = creator.obj;
  ASSERT_TRUE(bird);
  ASSERT_TRUE(bird->Get<BigBird>()->movingRight);
  const float x = bird->Position().x;

  // The climber's catch makes it the bird's child.
  f.world().Find("Climber")->SetParent(bird.get());
  f.Frames(1);
  EXPECT_NEAR(bird->Position().x, x + 1.5f * kStep, 1e-5f);
  EXPECT_EQ(bird->Get<BigBird>()->speed, 0);
  EXPECT_EQ(bird->Get<engine::render::Animator>()->speed, 0);

  const float caughtX = bird->Position().x;
  f.Frames(300);
  ASSERT_TRUE(bird);
  EXPECT_FLOAT_EQ(bird->Position().x, caughtX);
  EXPECT_EQ(creator.obj, bird);  // no further bird
}

}  // namespace
}  // namespace bonustest
