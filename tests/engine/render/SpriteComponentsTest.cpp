// Sprites, animation and the camera on a small scene: what a placed sprite covers, how played
// states run, and how view points map to the world.
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderScene.h"
#include "engine/render/SpriteRenderer.h"

namespace rendertest {
namespace {

using engine::Rect;
using engine::Vec3;
using engine::render::Animator;
using engine::render::Camera;
using engine::render::SpriteRenderer;

class SpriteComponentsTest : public RenderScene {
 protected:
  void SetUp() override { Open("Sprites"); }
  std::string Shown() { return Get<SpriteRenderer>("Climber").sprite.path; }
};

void ExpectRect(const Rect& r, float x0, float y0, float x1, float y1) {
  EXPECT_NEAR(r.MinX(), x0, 1e-5);
  EXPECT_NEAR(r.MinY(), y0, 1e-5);
  EXPECT_NEAR(r.MaxX(), x1, 1e-5);
  EXPECT_NEAR(r.MaxY(), y1, 1e-5);
}

TEST_F(SpriteComponentsTest, BoundsFollowMirroringRotationAndPivot) {
  // The pin is 0.16 x 0.08 with its pivot at its bottom-left corner. Under a parent mirrored at
  // x = -1 its pivot lands at -1.2 and the picture extends to the left of it.
  ExpectRect(Get<SpriteRenderer>("Mirror/Pin").Bounds(), -1.36f, 0, -1.2f, 0.08f);
  // Turned a quarter counter-clockwise about its pivot at (1, -0.5): it now points up.
  ExpectRect(Get<SpriteRenderer>("Turned").Bounds(), 0.92f, -0.5f, 1, -0.34f);
  // Centred pivot.
  ExpectRect(Get<SpriteRenderer>("Climber").Bounds(), 0.46f, 0.21f, 0.54f, 0.29f);

  auto& pin = Get<SpriteRenderer>("Mirror/Pin");
  EXPECT_EQ(pin.SpriteName(), "pin");
  ASSERT_NE(pin.Frame(), nullptr);
  EXPECT_EQ(pin.Frame()->w, 16);
  pin.SetSprite("");
  EXPECT_EQ(pin.SpriteName(), "");
  EXPECT_EQ(pin.Frame(), nullptr);
  ExpectRect(pin.Bounds(), -1.2f, 0, -1.2f, 0);
}

TEST_F(SpriteComponentsTest, AStatePlayedEveryFrameRunsOnThroughItsFrames) {
  auto& animator = Get<Animator>("Climber");
  EXPECT_EQ(animator.state, "idle");  // the first state, played on entering the scene
  EXPECT_EQ(Shown(), "things/climb1");

  // "climb" shows three frames at 10 per second; asking for it again must not restart it.
  const struct {
    int frame;
    const char* sprite;
  } expected[] = {{3, "things/climb1"},
                  {9, "things/climb2"},
                  {15, "things/climb3"},
                  {21, "things/climb1"},
                  {27, "things/climb2"}};
  int n = 0;
  for (const auto& e : expected) {
    for (; n < e.frame; ++n) {
      animator.Play("climb");
      Frame();
    }
    SCOPED_TRACE(e.frame);
    EXPECT_EQ(Shown(), e.sprite);
    EXPECT_NEAR(animator.stateTime, e.frame * kFrame, 1e-4);
  }

  // Another state starts from its beginning; a clip that does not loop holds its last frame.
  animator.Play("fall");
  EXPECT_EQ(Shown(), "things/climb3");
  EXPECT_EQ(animator.stateTime, 0);
  for (int i = 0; i < 60; ++i) Frame();
  EXPECT_EQ(Shown(), "things/climb2");

  // A state the animator does not have changes nothing.
  EXPECT_FALSE(animator.HasState("swim"));
  animator.Play("swim");
  EXPECT_EQ(animator.state, "fall");
}

TEST_F(SpriteComponentsTest, SpeedZeroAndTimeScaleZeroFreezeThePose) {
  auto& animator = Get<Animator>("Climber");
  animator.Play("climb");
  for (int i = 0; i < 9; ++i) Frame();
  ASSERT_EQ(Shown(), "things/climb2");
  const float held = animator.stateTime;

  animator.speed = 0;
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_EQ(Shown(), "things/climb2");
  EXPECT_EQ(animator.stateTime, held);

  animator.speed = 1;
  engine->time().SetTimeScale(0);
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_EQ(animator.stateTime, held);

  engine->time().SetTimeScale(1);
  for (int i = 0; i < 6; ++i) Frame();
  EXPECT_EQ(Shown(), "things/climb3");
}

TEST_F(SpriteComponentsTest, AnimatorsOfInactiveObjectsStandStill) {
  auto& animator = Get<Animator>("Climber");
  animator.Play("climb");
  Find("Climber").SetActive(false);
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_EQ(animator.stateTime, 0);
  EXPECT_EQ(Shown(), "things/climb1");
}

TEST_F(SpriteComponentsTest, AStateOrASpriteSetByHandIsFollowedOnTheNextFrame) {
  auto& animator = Get<Animator>("Climber");
  auto& sprite = Get<SpriteRenderer>("Climber");
  animator.Play("climb");
  Frames(9);
  ASSERT_EQ(Shown(), "things/climb2");
  // Another sprite set over the animation lasts until the animator's next frame.
  sprite.SetSprite("things/pin");
  Frame();
  EXPECT_EQ(Shown(), "things/climb2");
  // A state named by hand, not played, runs from the time it finds.
  animator.state = "fall";
  animator.stateTime = 0;
  Frame();
  EXPECT_EQ(Shown(), "things/climb3");
}

TEST_F(SpriteComponentsTest, AnAnimatorMadeInPlayRunsFromTheNextFrameAndOneGoneIsLeftOut) {
  engine::Object& late = world().NewObject("Late");
  world().Add<SpriteRenderer>(late);
  auto& animator = world().Add<Animator>(late);
  animator.states.resize(1);
  animator.states[0].path = "things/climb";
  world().Enter(late);
  Frames(9);
  EXPECT_EQ(late.Get<SpriteRenderer>()->sprite.path, "things/climb2");
  EXPECT_NEAR(animator.stateTime, 9 * kFrame, 1e-4);
  // Hidden it stands still, shown again it runs on.
  late.SetActive(false);
  Frames(30);
  EXPECT_NEAR(animator.stateTime, 9 * kFrame, 1e-4);
  late.SetActive(true);
  Frames(6);
  EXPECT_EQ(late.Get<SpriteRenderer>()->sprite.path, "things/climb3");
  // Once it is gone the others run on.
  auto& climber = Get<Animator>("Climber");
  const float before = climber.stateTime;
  world().Destroy(late);
  Frames(2);
  EXPECT_NEAR(climber.stateTime, before + 2 * kFrame, 1e-4);
}

TEST_F(SpriteComponentsTest, MainCameraIsTheTaggedOneElseTheFirst) {
  EXPECT_EQ(&Camera::Main(world())->object(), &Find("Main Camera"));
  Find("Main Camera").SetActive(false);
  EXPECT_EQ(&Camera::Main(world())->object(), &Find("SideCamera"));
  Find("SideCamera").SetActive(false);
  EXPECT_EQ(Camera::Main(world()), nullptr);
}

TEST_F(SpriteComponentsTest, ViewAndScreenPointsMapToTheWorld) {
  Camera& cam = *Camera::Main(world());
  Find("Main Camera").SetPosition({0.5f, 0.75f, -10});
  const float halfWidth = 16.0f / 9.0f;  // the view is 2 units high, 16:9
  const struct {
    Vec3 viewport, world;
  } cases[] = {
      {{0, 0, 0}, {0.5f - halfWidth, -0.25f, -10}},
      {{1, 1, 0.3f}, {0.5f + halfWidth, 1.75f, -9.7f}},
      {{0.5f, 0.5f, 10}, {0.5f, 0.75f, 0}},
      {{0.25f, 1, 10}, {0.5f - halfWidth / 2, 1.75f, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.viewport.x << "," << c.viewport.y);
    const Vec3 w = cam.ViewportToWorldPoint(c.viewport);
    EXPECT_NEAR(w.x, c.world.x, 1e-5);
    EXPECT_NEAR(w.y, c.world.y, 1e-5);
    EXPECT_NEAR(w.z, c.world.z, 1e-5);
    const Vec3 back = cam.WorldToViewportPoint(c.world);
    EXPECT_NEAR(back.x, c.viewport.x, 1e-5);
    EXPECT_NEAR(back.y, c.viewport.y, 1e-5);
    EXPECT_NEAR(back.z, c.viewport.z, 1e-5);
  }

  // Screen points are pixels from the lower-left corner.
  cam.SetPixelSize({1068, 600});
  const Vec3 centre = cam.ScreenToWorldPoint({534, 300, 10});
  EXPECT_NEAR(centre.x, 0.5f, 1e-5);
  EXPECT_NEAR(centre.y, 0.75f, 1e-5);
  const Vec3 top = cam.ScreenToWorldPoint({0, 600, 10});
  EXPECT_NEAR(top.x, 0.5f - halfWidth, 1e-5);
  EXPECT_NEAR(top.y, 1.75f, 1e-5);

  ExpectRect(cam.ViewRect(), 0.5f - halfWidth, -0.25f, 0.5f + halfWidth, 1.75f);
  cam.orthographicSize = 2;
  ExpectRect(cam.ViewRect(), 0.5f - 2 * halfWidth, -1.25f, 0.5f + 2 * halfWidth, 2.75f);
}

}  // namespace
}  // namespace rendertest
