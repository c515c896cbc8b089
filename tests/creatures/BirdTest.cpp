// Route birds: waiting until the view reaches them, flying their routes in order, knocked down by
// either hammer (only the first one counts and scores) and revived at the start of the circuit.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "creatures/BezierRoute.h"
#include "creatures/Bird.h"
#include "creatures/CreaturesFixture.h"
#include "engine/render/Animator.h"

namespace creaturestest {
namespace {

using engine::Vec2;
using game::BezierRoute;
using game::Bird;

struct Birds {
  CreaturesFixture f{"Birds"};
  Birds() { f.Frame(); }
  Bird& A() { return f.Get<Bird>("BirdA/Bird"); }
  Bird& B() { return f.Get<Bird>("BirdB/Bird"); }
  Vec2 At(const Bird& b) { return b.object().Position().xy(); }
  // The world position of control point i of route r of a bird.
  Vec2 Point(const Bird& b, int r, int i) {
    return b.routes[static_cast<size_t>(r)]->Child(static_cast<size_t>(i))->Position().xy();
  }
  Vec2 Curve(const Bird& b, int r, float t) {
    return BezierRoute::CurvePoint(Point(b, r, 0), Point(b, r, 1), Point(b, r, 2), Point(b, r, 3),
                                   t);
  }
  // Strikes the bird with a stand-in, from its right or its left.
  void Strike(const char* hammer, const Bird& b, bool fromRight = true) {
    const Vec2 p = At(b);
    f.Strike(hammer, {p.x + (fromRight ? 0.03f : -0.03f), p.y, 0});
    f.Frames(2);
    f.Park(hammer);
  }
};

void ExpectAt(Vec2 actual, Vec2 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST(Bird, SetsTheFrameRateWhenLoaded) {
  Birds b;
  EXPECT_EQ(b.f.time().targetFrameRate(), 60);
}

TEST(Bird, FliesItsRoutesInOrderRoundAndRoundFacingEachRoutesEnd) {
  Birds b;
  Bird& a = b.A();
  std::vector<int> order{a.routeToGo};
  std::vector<double> starts{b.f.now()};
  const float facing[] = {1, -1, -1};  // where each route's end lies from its start
  for (int i = 0; i < 230; ++i) {
    b.f.Frame();
    if (a.routeToGo != order.back()) {
      order.push_back(a.routeToGo);
      starts.push_back(b.f.now());
    }
    ExpectAt(b.At(a), a.objectPosition);
    // While a run is under way the bird is on its route's curve at its parameter.
    if (!a.runAllowed) {
      ExpectAt(a.objectPosition, b.Curve(a, a.routeToGo, a.tParam));
      // Facing the route's end, until the last pass carries it just past the end.
      if (a.tParam < 0.95f) {
        EXPECT_EQ(a.object().localScale().x, facing[a.routeToGo]) << "route " << a.routeToGo;
      }
    }
  }
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 0}));
  // One second of game time a route at speed 1.
  for (size_t i = 1; i < starts.size(); ++i) EXPECT_NEAR(starts[i] - starts[i - 1], 1.0, 0.05);
}

TEST(Bird, WaitsAtTheStartUntilTheViewReachesIt) {
  Birds b;
  Bird& bird = b.B();
  b.f.Frames(90);
  EXPECT_EQ(bird.speedModifier, 0);
  EXPECT_EQ(bird.tParam, 0);
  // Its group is mirrored, so the route's start lies at x = 0.5 in the world.
  ExpectAt(b.At(bird), {0.5f, 1.5f});
  EXPECT_EQ(bird.object().localScale().x, 1) << "a mirrored group: facing its route's end";

  // The view's top edge (camera y + 1) rises above the bird: off it goes, and on for good.
  b.f.Find("Main Camera").SetPosition({0, 0.6f, -10});
  b.f.Frame();
  EXPECT_EQ(bird.speedModifier, 0.5f);
  b.f.Find("Main Camera").SetPosition({0, 0, -10});
  b.f.Frames(30);
  EXPECT_EQ(bird.speedModifier, 0.5f);
  EXPECT_NEAR(bird.tParam, 0.5f * 31 * kFrame, 0.02f);
  EXPECT_LT(b.At(bird).x, 0.5f);
}

TEST(Bird, HammerBlowsScoreAndTheLevelCountsEveryBirdsBlows) {
  Birds b;
  b.f.Frames(5);
  for (int blow = 1; blow <= 2; ++blow) {
    b.Strike("Hammer", b.A());
    EXPECT_TRUE(b.A().isDead);
    EXPECT_EQ(b.A().birdCount, blow);
    EXPECT_EQ(b.f.store.GetInt("BirdCount"), blow);
    b.f.Frames(130);  // revived
    ASSERT_FALSE(b.A().isDead);
  }
  b.Strike("Hammer", b.B());
  EXPECT_EQ(b.B().birdCount, 1);
  // The stored count is the level's, every bird's blows, as the tally shows them beside the score.
  EXPECT_EQ(b.f.store.GetInt("BirdCount"), 3);
  EXPECT_EQ(game::CanvasManager::score, 3 * 800);
  EXPECT_EQ(b.f.Played("sounds/hitEnemy.ogg"), 3);
}

TEST(Bird, AKnockDownThrowsItUpAndAwayAndItCannotBeHitAgainWhileDown) {
  struct Case {
    const char* hammer;
    bool fromRight;
    int points;
  };
  for (const Case& c : {Case{"Hammer2", true, 0}, Case{"Hammer2", false, 0},
                        Case{"Hammer", true, 800}, Case{"Hammer", false, 800}}) {
    Birds b;
    Bird& a = b.A();
    b.f.Frames(20);
    b.Strike(c.hammer, a, c.fromRight);
    ASSERT_TRUE(a.isDead) << c.hammer;
    EXPECT_FALSE(a.col->enabled());
    EXPECT_EQ(a.anim->state, "BirdDeath");
    EXPECT_EQ(a.rb->gravityScale, 0.5f);
    const Vec2 v = a.rb->velocity();
    EXPECT_NEAR(v.x, c.fromRight ? -0.75f : 0.75f, 1e-3) << c.hammer;
    EXPECT_GT(v.y, 1.0f);
    // It tumbles off its route under gravity.
    const Vec2 p = b.At(a);
    b.f.Frames(30);
    EXPECT_NEAR(b.At(a).x - p.x, v.x * 0.5f, 0.03f);
    b.Strike(c.hammer, a);
    b.Strike("Hammer", a);
    EXPECT_EQ(game::CanvasManager::score, c.points) << c.hammer;
    EXPECT_EQ(a.birdCount, c.points / 800);
    EXPECT_EQ(b.f.store.HasKey("BirdCount"), c.points > 0);
    EXPECT_EQ(b.f.Played("sounds/hitEnemy.ogg"), c.points / 800) << c.hammer;
  }
}

TEST(Bird, BothHammersInOneStepKnockItDownOnce) {
  // The first blow delivered switches its collider off: the other, queued for the same step, is
  // not delivered to it.
  Birds b;
  Bird& a = b.A();
  b.f.Frames(20);
  const Vec2 p = b.At(a);
  b.f.Strike("Hammer", {p.x + 0.03f, p.y, 0});
  b.f.Strike("Hammer2", {p.x + 0.03f, p.y, 0});
  b.f.Frames(2);
  ASSERT_TRUE(a.isDead);
  EXPECT_NEAR(a.rb->velocity().x, -0.75f, 1e-3) << "thrown once";
  EXPECT_EQ(game::CanvasManager::score, 800 * a.birdCount);
  EXPECT_EQ(b.f.Played("sounds/hitEnemy.ogg"), a.birdCount);
  EXPECT_LE(a.birdCount, 1);
}

TEST(Bird, RevivesTwoSecondsOfGameTimeLaterAtTheStartOfItsCircuit) {
  Birds b;
  Bird& a = b.A();
  ASSERT_GT(b.f.FramesUntil([&] { return a.routeToGo == 1 && a.tParam > 0.3f; }), 0);
  b.Strike("Hammer2", a);
  const double down = b.f.now() - 2 * kFrame;
  b.f.Frames(30);
  // A pause holds the revival back.
  b.f.time().SetTimeScale(0);
  b.f.Frames(120);
  EXPECT_TRUE(a.isDead);
  b.f.time().SetTimeScale(1);
  ASSERT_GT(b.f.FramesUntil([&] { return !a.isDead; }), 0);
  EXPECT_NEAR(b.f.now() - down, 2.0, 2 * kFrame);
  EXPECT_EQ(a.routeToGo, 0);
  EXPECT_TRUE(a.col->enabled());
  EXPECT_EQ(a.anim->state, "BirdFly");
  EXPECT_EQ(a.rb->gravityScale, 0);
  EXPECT_EQ(a.rb->velocity().x, 0);
  // The next frame starts route 0 again, from its first control point.
  b.f.Frame();
  ExpectAt(b.At(a), b.Curve(a, 0, a.tParam));
  EXPECT_LT(a.tParam, 0.05f);
  ExpectAt(b.At(a), b.Point(a, 0, 0), 0.05f);
}

TEST(Bird, TheBonusStageRemovesTheWholeGroup) {
  Birds b;
  const engine::ObjectHandle group = b.f.Find("BirdA").handle();
  const engine::ObjectHandle route = b.f.Find("BirdA/R1").handle();
  game::Player::inBonusStage = true;
  b.f.Frame();
  EXPECT_FALSE(group);
  EXPECT_FALSE(route);
  EXPECT_EQ(b.f.world().FindOfKind<Bird>(), nullptr);
}

TEST(Bird, TheRouteBirdTemplateFliesItsOwnCircuit) {
  Birds b;
  engine::Object* group = b.f.world().Instantiate("RouteBird", {0, -0.4f, 0});
  ASSERT_NE(group, nullptr);
  Bird& bird = *group->GetInChildren<Bird>();
  ASSERT_EQ(bird.routes.size(), 2u);
  EXPECT_EQ(bird.routes[0].get(), group->FindChild("Out"));
  b.f.Frame();
  ExpectAt(b.At(bird), b.Point(bird, 0, 0), 0.01f);
  EXPECT_NEAR(b.At(bird).y, -0.4f, 0.01f);
  // A quarter of a route a second: out and back in eight seconds.
  ASSERT_GT(b.f.FramesUntil([&] { return bird.routeToGo == 1; }, 300), 0);
  ASSERT_GT(b.f.FramesUntil([&] { return bird.routeToGo == 0; }, 300), 0);
}

TEST(BezierRoute, TheGuideSamplesTwentyPointsAndLeavesTheEndOut) {
  Birds b;
  BezierRoute& r = b.f.Get<BezierRoute>("BirdA/R0");
  const std::vector<Vec2> guide = r.SampleGuide();
  ASSERT_EQ(guide.size(), 20u);
  const Vec2 p0{-1, 0}, p1{-0.5f, 0.5f}, p2{0.5f, 0.5f}, p3{1, 0};
  ExpectAt(guide.front(), p0);
  ExpectAt(guide[10], BezierRoute::CurvePoint(p0, p1, p2, p3, 0.5f));
  ExpectAt(guide[10], {0, 0.375f});
  ExpectAt(guide.back(), BezierRoute::CurvePoint(p0, p1, p2, p3, 0.95f));
  ExpectAt(r.guidePosition, guide.back());
  ExpectAt(BezierRoute::CurvePoint(p0, p1, p2, p3, 1), p3);
}

}  // namespace
}  // namespace creaturestest
