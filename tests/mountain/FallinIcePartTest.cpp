// Falling icicles: hanging, the warning and the drop on a clock of game time; held by the
// climber, shattered by the air hitbox, gone below the view.
#include <gtest/gtest.h>

#include "creatures/CreaturesFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Animator.h"
#include "mountain/FallinIcePart.h"

namespace creaturestest {
namespace {

using Constraints = engine::physics::RigidBody::Constraints;
using game::FallinIcePart;

// Makes one icicle in the Floors scene and follows it through hanging, the warning after one
// second and the drop after two. Times are measured in game time from its creation, so paused
// frames don't count. Tests about touches and hits first run UntilFalling, because its collider is
// off until the drop. Strike brings a hitbox to the icicle, and Park takes it away before the next
// step.
struct Icicle {
  CreaturesFixture f{"Floors"};
  engine::ObjectHandle obj;
  double created = 0;

  explicit Icicle(engine::Vec3 at = {0, 0.5f, 0}) {
    f.Frame();
    created = f.now();
    obj = f.world().Instantiate("Icicle", at)->handle();
  }
  FallinIcePart& ice() { return *obj->Get<FallinIcePart>(); }
  // Judged by gravity, not by animation: FallingIceFall is the state both while it hangs and while
  // it drops.
  bool falling() { return ice().rb->gravityScale == FallinIcePart::kFallGravity; }
  // Runs until the icicle drops; the game time from its creation.
  double UntilFalling() {
    EXPECT_GT(f.FramesUntil([&] { return falling(); }), 0);
    return f.now() - created;
  }
};

TEST(FallinIcePart, HangsWarnsAndFallsTwoSecondsAfterItWasMade) {
  Icicle ic;
  ic.f.Frame();
  EXPECT_EQ(ic.ice().rb->gravityScale, 0);
  EXPECT_FALSE(ic.ice().col->enabled());
  EXPECT_EQ(ic.ice().anim->state, "FallingIceFall") << "hangs with the template's still frame";
  EXPECT_GT(ic.f.FramesUntil([&] { return ic.ice().anim->state == "FallingIceReady"; }), 0);
  EXPECT_NEAR(ic.f.now() - ic.created, 1.0, 1.5 * kFrame);
  EXPECT_FALSE(ic.ice().col->enabled());
  EXPECT_EQ(ic.f.Played("sounds/fallingIce.ogg"), 0);

  EXPECT_NEAR(ic.UntilFalling(), 2.0, 1.5 * kFrame);
  EXPECT_TRUE(ic.ice().col->enabled());
  EXPECT_EQ(ic.ice().anim->state, "FallingIceFall");
  EXPECT_EQ(ic.f.Played("sounds/fallingIce.ogg"), 1);
  const float y = ic.obj->Position().y;
  ic.f.Frames(30);
  EXPECT_LT(ic.obj->Position().y, y - 0.1f);
}

TEST(FallinIcePart, APauseStopsTheCount) {
  Icicle ic;
  ic.f.Frames(30);
  ic.f.time().SetTimeScale(0);
  // The 180 paused frames would outlast the two seconds if they counted. Only the first 30, half a
  // second, do, so even the warning hasn't begun.
  ic.f.Frames(180);
  EXPECT_FALSE(ic.falling());
  EXPECT_EQ(ic.ice().anim->state, "FallingIceFall");
  ic.f.time().SetTimeScale(1);
  EXPECT_NEAR(ic.UntilFalling(), 2.0, 1.5 * kFrame);
}

TEST(FallinIcePart, CannotBeTouchedOrStruckWhileItHangs) {
  Icicle ic;
  ic.f.Frames(10);
  ic.f.Strike("Climber", ic.obj->Position());
  ic.f.Strike("Hammer2", ic.obj->Position());
  ic.f.Frames(30);
  ASSERT_TRUE(ic.obj);
  EXPECT_EQ(ic.ice().rb->constraints, Constraints::FreezeRotation);
  // Both hitboxes must leave before the drop switches the collider on, or they could hold or
  // shatter the icicle then.
  ic.f.Park("Hammer2");
  ic.f.Park("Climber");
  EXPECT_NEAR(ic.UntilFalling(), 2.0, 1.5 * kFrame);
}

TEST(FallinIcePart, TheClimbersTouchHoldsItStillForASecondEachTime) {
  Icicle ic;
  ic.UntilFalling();
  // The second round shows that a hold can be repeated after the first has run out.
  for (int touch = 0; touch < 2; ++touch) {
    ic.f.Frames(5);
    ic.f.Strike("Climber", ic.obj->Position());
    ASSERT_GT(
        ic.f.FramesUntil([&] { return ic.ice().rb->constraints == Constraints::FreezeAll; }, 5), 0)
        << "touch " << touch;
    // With the climber gone, the length of the hold depends on the one touch alone.
    ic.f.Park("Climber");
    const double held = ic.f.now();
    const float y = ic.obj->Position().y;
    // 50 frames are about 0.83 s, still within the hold of one second; the release is then awaited
    // for up to 30 more.
    ic.f.Frames(50);
    EXPECT_NEAR(ic.obj->Position().y, y, 1e-5) << "touch " << touch;
    EXPECT_GT(ic.f.FramesUntil(
                  [&] { return ic.ice().rb->constraints == Constraints::FreezeRotation; }, 30),
              0);
    EXPECT_NEAR(ic.f.now() - held, 1.0, 1.5 * kFrame);
    ic.f.Frames(10);
    EXPECT_LT(ic.obj->Position().y, y - 0.005f) << "falls on after touch " << touch;
  }
}

TEST(FallinIcePart, TheAirHitboxShattersItAndTheHammerDoesNothing) {
  Icicle ic;
  ic.UntilFalling();
  ic.f.Strike("Hammer", ic.obj->Position());
  ic.f.Frames(3);
  // Still there after the hammer's hit, so the shattering below is owed to the air hitbox alone.
  ASSERT_TRUE(ic.obj);
  ic.f.Park("Hammer");
  ic.f.Strike("Hammer2", ic.obj->Position());
  EXPECT_GT(ic.f.FramesUntil([&] { return !ic.obj; }, 3), 0);
  EXPECT_EQ(game::CanvasManager::score, 0);
}

TEST(FallinIcePart, GoesOnTheFirstFrameItsTopIsBelowTheView) {
  // The sprite is 0.12 high about its centre, so its top is 0.06 above the icicle.
  Icicle ic({0, 0, 0});
  ic.f.Frame();
  const float top = ic.ice().renderer->Bounds().MaxY();
  ASSERT_NEAR(top, 0.06f, 1e-4);
  // The view is 2 high about the camera: its lower edge is the camera's y - 1.
  engine::Object& cam = ic.f.Find("Main Camera");
  // Puts the view's lower edge at top - 0.001, about 0.059, just under the icicle's top at 0.06.
  // The second position puts it at about 0.061. The icicle is still hanging during these few
  // frames, so only the camera moves.
  cam.SetPosition({0, top + 1 - 0.001f, -10});
  ic.f.Frames(3);
  ASSERT_TRUE(ic.obj) << "the top is still just inside the view";
  cam.SetPosition({0, top + 1 + 0.001f, -10});
  ic.f.Frame();
  EXPECT_FALSE(ic.obj);
}

}  // namespace
}  // namespace creaturestest
