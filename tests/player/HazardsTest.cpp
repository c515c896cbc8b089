// The climber's triggers: floors, the bonus entrance, platforms, enemies, the borders of the play
// field and the bonus bird; the sequences of death, respawn and level clear with their clocks.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "player/ClimberFixture.h"
#include "player/PlayerDeathJump.h"

namespace playertest {
namespace {

using engine::Color;
using engine::Vec3;
using Constraints = engine::physics::RigidBody::Constraints;

constexpr float kWhite = 1.0f;
// One frame either way of a wait's length, in seconds.
constexpr double kSlack = 1.5 * kFrame;

// Brings a parked trigger onto the climber's collider, so that it is met in the next step.
void Spring(ClimberFixture& f, const std::string& name) {
  // Order matters: the trigger is moved while still inactive, so the first place where it can be
  // met is the climber's. The climber's position is read at the call, so a second call follows it
  // to wherever it has gone since.
  engine::Object& o = f.Named(name);
  const Vec3 p = f.climber().Position();
  o.SetPosition(Vec3{p.x, p.y - 0.14f, 0});
  o.SetActive(true);
}

// Runs frames until `done`, and gives how much game (or real) time that took.
double GameSecondsUntil(ClimberFixture& f, const std::function<bool()>& done, int limit = 600) {
  // Measured on the game clock, which stands still at time scale 0. The limit of 600 frames is 10
  // s at sixty frames a second. EXPECT is used because a fatal ASSERT cannot stand in a function
  // that returns a value; after a timeout the caller still gets the time that passed.
  const double t0 = f.time().time();
  EXPECT_GT(f.FramesUntil(done, limit), 0);
  return f.time().time() - t0;
}
double RealSecondsUntil(ClimberFixture& f, const std::function<bool()>& done, int limit = 600) {
  // The same measure on the real clock, which runs on at time scale 0. The waits that tests check
  // after stopping time need this one.
  const double t0 = f.time().realtime();
  EXPECT_GT(f.FramesUntil(done, limit), 0);
  return f.time().realtime() - t0;
}

// Only x and y are compared; z is ignored.
void ExpectAt(Vec3 actual, Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5);
  EXPECT_NEAR(actual.y, expected.y, 1e-5);
}

// Counts the changes from shown to hidden, looking once a frame, until the damage ends. A sprite
// already hidden at the call is not counted until it has been shown again. The loop has no frame
// limit, so call it only once the recovery is under way.
int BlinksUntilRecovered(ClimberFixture& f) {
  int hides = 0;
  bool shown = f.player().renderer->enabled;
  while (f.player().isDamaged) {
    f.Frame();
    const bool now = f.player().renderer->enabled;
    if (shown && !now) ++hides;
    shown = now;
  }
  return hides;
}

TEST(EnemyDeath, FreezesDarkensAndComesBackAtTheRespawnPointThenBlinks) {
  ClimberFixture f;
  f.Settle();
  game::Player& p = f.player();
  Spring(f, "Enemy");
  ASSERT_GT(f.FramesUntil([&] { return p.isDamaged; }, 5), 0);
  const Vec3 hit = f.climber().Position();
  // Copied at the hit, so that the later comparison does not depend on what the player's field
  // holds by then.
  const Vec3 respawn = p.currentPosAdjusted;
  EXPECT_TRUE(p.freezeFrame);
  EXPECT_EQ(p.rb->constraints, Constraints::FreezeAll);
  EXPECT_EQ(p.rb->gravityScale, 0);
  EXPECT_EQ(p.renderer->color, (Color{kWhite, kWhite, kWhite, 1}));
  EXPECT_EQ(p.anim->speed, 0);
  // It still lies over the climber; left active, it could strike again as soon as the climber has
  // recovered.
  f.Named("Enemy").SetActive(false);

  EXPECT_NEAR(GameSecondsUntil(f, [&] { return p.goTransparent; }), 1.0, kSlack);
  EXPECT_EQ(game::Player::life, 0);
  // The sprite darkens by 2 a second from white, on below 0.
  f.Frames(45);
  // 45 frames are 0.75 s, so the red channel is 1 - 2 x 0.75 = -0.5. The tolerance is a little
  // more than one frame's darkening, 2 / 60 = 0.033.
  EXPECT_NEAR(p.renderer->color.r, -0.5f, 0.04f);
  EXPECT_EQ(p.renderer->color.g, p.renderer->color.r);
  EXPECT_EQ(p.renderer->color.a, 1);
  // Until the restore it stays where it was hit.
  ExpectAt(f.climber().Position(), hit);

  // The freeze lasts 2.5 s from the hit. The first wait took 1.0 s and the 45 frames 0.75 s, which
  // leaves 0.75 s.
  EXPECT_NEAR(GameSecondsUntil(f, [&] { return !p.freezeFrame; }), 2.5 - 1.0 - 0.75, kSlack);
  EXPECT_EQ(f.climber().Position(), (Vec3{respawn.x, respawn.y, 0}));
  EXPECT_FALSE(p.goTransparent);
  EXPECT_EQ(p.renderer->color, (Color{kWhite, kWhite, kWhite, 1}));
  EXPECT_EQ(p.anim->speed, 1);
  EXPECT_EQ(p.rb->gravityScale, 0.75f);
  EXPECT_EQ(p.rb->constraints, Constraints::FreezeRotation);
  // The restore does not end the damage: the blinking comes next, and isDamaged stays set until it
  // is over.
  EXPECT_TRUE(p.isDamaged);

  const double restored = f.time().time();
  // Twelve blinks in 1.2 s make 0.1 s for each hide and show together.
  EXPECT_EQ(BlinksUntilRecovered(f), 12);
  EXPECT_NEAR(f.time().time() - restored, 1.2, kSlack);
  EXPECT_TRUE(p.renderer->enabled);
  EXPECT_EQ(f.Scene(), "3");
}

TEST(EnemyDeath, ASecondDeathEndsTheGameInGameThenRealTime) {
  ClimberFixture f;
  f.Settle();
  game::Player& p = f.player();
  Spring(f, "Enemy");
  ASSERT_GT(f.FramesUntil([&] { return p.isDamaged; }, 5), 0);
  // The whole sequence takes 2.5 + 1.2 = 3.7 s, about 222 frames, well within the limit of 400.
  ASSERT_GT(f.FramesUntil([&] { return !p.isDamaged; }, 400), 0);
  ASSERT_EQ(game::Player::life, 0);
  // Back at the respawn point, on the enemy's spot: the next frame meets it again.
  f.Named("Enemy").SetActive(false);
  f.Frame();
  Spring(f, "Enemy");
  ASSERT_GT(f.FramesUntil([&] { return p.isDamaged; }, 5), 0);
  EXPECT_NEAR(GameSecondsUntil(f, [&] { return p.goTransparent; }), 1.0, kSlack);
  // The tries go 1, 0, -1: at 0 the climber still comes back, and the death that takes the count
  // below 0 ends the game.
  EXPECT_EQ(game::Player::life, -1);
  // The last wait runs in real time: a pause (or the countdown's stop) does not hold it up.
  f.time().SetTimeScale(0);
  EXPECT_NEAR(RealSecondsUntil(f, [&] { return f.Scene() == "LevelEndScene"; }), 1.5, kSlack);
  EXPECT_EQ(game::Player::life, -1);
  // Game over saves nothing.
  EXPECT_EQ(f.Saved()->levelNo, 1);
}

TEST(EnemyDeath, EnemiesAndBordersMetWhileDyingHaveNoEffect) {
  ClimberFixture f;
  f.Settle();
  game::Player& p = f.player();
  Spring(f, "Enemy");
  ASSERT_GT(f.FramesUntil([&] { return p.isDamaged; }, 5), 0);
  const Vec3 hit = f.climber().Position();
  f.Named("Enemy").SetActive(false);
  f.Frames(2);
  Spring(f, "Enemy");
  Spring(f, "Border");
  // 70 frames are about 1.17 s: long enough for a border death's move at 1 s to show, yet short of
  // the 2.5 s at which the first death itself moves the climber.
  f.Frames(70);
  // A border death would have moved the climber after 1 s; a second enemy would take a try.
  ExpectAt(f.climber().Position(), hit);
  EXPECT_EQ(game::Player::life, 0);
  // Both go before the recovery, so that the final count of tries reflects the first hit alone.
  f.Named("Enemy").SetActive(false);
  f.Named("Border").SetActive(false);
  ASSERT_GT(f.FramesUntil([&] { return !p.isDamaged; }, 400), 0);
  EXPECT_EQ(game::Player::life, 0);
}

TEST(BorderDeath, MovesTheHiddenClimberToTheRespawnPointWithControlsLive) {
  ClimberFixture f;
  f.Settle();
  game::Player& p = f.player();
  f.input.horizontal = 1;
  f.Frames(20);  // walk on a little: the respawn point follows the columns walked over
  f.input.horizontal = 0;
  f.Frames(2);
  Spring(f, "Border");
  ASSERT_GT(f.FramesUntil([&] { return p.isDamaged; }, 5), 0);
  f.Named("Border").SetActive(false);
  // Unlike an enemy, the border does not freeze the climber, which is why it can be steered while
  // hidden.
  EXPECT_FALSE(p.freezeFrame);
  const Vec3 respawn = p.currentPosAdjusted;

  EXPECT_NEAR(GameSecondsUntil(f, [&] { return p.goTransparent; }), 1.0, kSlack);
  EXPECT_EQ(f.climber().Position().x, respawn.x);
  EXPECT_EQ(f.climber().Position().y, respawn.y);
  EXPECT_FALSE(p.renderer->enabled);
  EXPECT_EQ(game::Player::life, 0);
  // Hidden, but it can already move.
  f.input.horizontal = 1;
  f.Frames(3);
  EXPECT_FLOAT_EQ(p.rb->velocity().x, 1.0f);
  f.input.horizontal = 0;

  // The climber stays hidden for one second after the move. The three frames walked above are
  // already part of it, so about 0.95 s remain.
  EXPECT_NEAR(GameSecondsUntil(f, [&] { return !p.goTransparent; }), 1.0 - 3 * kFrame, kSlack);
  EXPECT_TRUE(p.renderer->enabled);
  EXPECT_EQ(p.renderer->color, (Color{kWhite, kWhite, kWhite, 1}));
  EXPECT_EQ(p.rb->gravityScale, 0.75f);
  EXPECT_EQ(BlinksUntilRecovered(f), 12);
  EXPECT_EQ(f.Scene(), "3");
}

TEST(BorderDeath, WithoutASpareTryTheTallyComesOneRealSecondAfterTheFirstGameSecond) {
  ClimberFixture f;
  f.Settle();
  // Set after settling, because the start of a level puts the tries back to 1.
  game::Player::life = 0;
  Spring(f, "Border");
  ASSERT_GT(f.FramesUntil([&] { return f.player().isDamaged; }, 5), 0);
  EXPECT_NEAR(GameSecondsUntil(f, [&] { return f.player().goTransparent; }), 1.0, kSlack);
  EXPECT_EQ(game::Player::life, -1);
  EXPECT_FALSE(f.player().renderer->enabled);
  f.time().SetTimeScale(0);
  EXPECT_NEAR(RealSecondsUntil(f, [&] { return f.Scene() == "LevelEndScene"; }), 1.0, kSlack);
  EXPECT_FALSE(game::Player::levelCleared);
}

TEST(BorderDeath, FallingOutOfTheBonusStageWinsWithoutTheBonusOrLosingATry) {
  ClimberFixture f;
  f.Settle();
  game::Player::inBonusStage = true;
  game::CanvasManager::score = 1234;
  f.store.SetInt("BrickCount", 3);
  const Vec3 before = f.climber().Position();
  Spring(f, "Border");
  ASSERT_GT(f.FramesUntil([&] { return f.player().isDamaged; }, 5), 0);
  // Saved on the touch, whole and once: the next level, the running total with the level's 30
  // points, and the score.
  const game::GameData won{2, 30, 1234};
  EXPECT_EQ(f.Saved(), won);
  EXPECT_TRUE(game::Player::levelCleared);
  f.Frames(30);
  EXPECT_EQ(f.Saved(), won);

  f.Named("Border").SetActive(false);
  GameSecondsUntil(f, [&] { return f.player().goTransparent; });
  ExpectAt(f.climber().Position(), before);  // not moved in the bonus stage
  f.time().SetTimeScale(0);
  EXPECT_NEAR(RealSecondsUntil(f, [&] { return f.Scene() == "LevelEndScene"; }), 1.0, kSlack);
  EXPECT_EQ(game::Player::life, 1);
  EXPECT_FALSE(game::CanvasManager::winnerBonus);
  EXPECT_EQ(f.Saved()->levelNo, 2);
}

// One catch: the bird's horizontal scale, the climber's expected x offset from the bird, and
// whether an enemy has struck the climber just before.
struct CatchCase {
  float birdScaleX;
  float dx;
  bool dying;
};

TEST(BonusBird, TheCatchHangsTheClimberUnderTheBirdAndWinsWithTheBonus) {
  const CatchCase cases[] = {
      {-1, -0.064f, false},
      {1, 0.0167f, false},
      {-0.5f, 0.0167f, false},  // only exactly -1 counts as facing the other way
      {1, 0.0167f, true},       // caught while dying
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.birdScaleX) + (c.dying ? " dying" : ""));
    ClimberFixture f;
    f.Settle();
    game::CanvasManager::score = 700;
    if (c.dying) {
      Spring(f, "Enemy");
      ASSERT_GT(f.FramesUntil([&] { return f.player().isDamaged; }, 5), 0);
      f.Named("Enemy").SetActive(false);
    }
    engine::Object& bird = f.Named("Bird");
    bird.SetLocalScale(Vec3{c.birdScaleX, 1, 1});
    Spring(f, "Bird");
    ASSERT_GT(f.FramesUntil([] { return game::Player::levelCleared; }, 5), 0);
    const double caught = f.time().time();
    const Vec3 b = bird.Position();
    EXPECT_EQ(f.climber().parent(), &bird);
    EXPECT_FLOAT_EQ(f.climber().Position().x, b.x + c.dx);
    EXPECT_FLOAT_EQ(f.climber().Position().y, b.y - 0.01300001f);
    EXPECT_EQ(f.climber().Position().z, 0);
    EXPECT_EQ(f.player().rb->constraints, Constraints::FreezeAll);
    // Level "3": 1000 x 3 + 2000.
    EXPECT_EQ(game::CanvasManager::score, 5700);
    EXPECT_EQ(f.store.GetInt("BonusPoint"), 5000);
    EXPECT_TRUE(game::CanvasManager::winnerBonus);
    // Saved at the catch in one record: the next level, the running total with the level's
    // points (the bonus), and the score with the bonus.
    const game::GameData won{2, 5000, 5700};
    EXPECT_EQ(f.Saved(), won);

    f.Frames(60);
    if (!c.dying) {
      EXPECT_EQ(f.player().anim->state, "PlayerHang");
    }
    EXPECT_FLOAT_EQ(f.climber().Position().x, b.x + c.dx) << "it hangs on";
    // Nothing more is saved: the number was advanced once.
    EXPECT_EQ(f.Saved(), won);
    EXPECT_EQ(f.player().save->levelNo, 2);
    ASSERT_GT(f.FramesUntil([&] { return f.Scene() == "LevelEndScene"; }, 400), 0);
    EXPECT_NEAR(f.time().time() - caught, 5.5, 2 * kSlack);
    EXPECT_EQ(f.Saved(), won);
  }
}

TEST(BonusBird, AtTheLimitsOfAnEditedSaveTheScoreAndTheLevelNumberStopThere) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  ClimberFixture f;
  game::SaveData::SaveGame(f.DataDir(), game::GameData{kMax, 0, kMax - 100}, f.log);
  f.Settle();
  ASSERT_EQ(game::CanvasManager::score, kMax - 100);
  Spring(f, "Bird");
  ASSERT_GT(f.FramesUntil([] { return game::Player::levelCleared; }, 5), 0);
  f.Frames(2);
  EXPECT_EQ(game::CanvasManager::score, kMax);
  EXPECT_EQ(f.Saved(), (game::GameData{kMax, 5000, kMax}));
}

TEST(TriggerStay, FloorsAndTheBonusEntranceCountOnlyWhileStanding) {
  ClimberFixture f;
  f.Settle();
  game::Player& p = f.player();
  engine::Object& floor = f.Named("2");
  // The flag is set by hand and the handlers are called directly. No frame runs in between,
  // because a frame would work out grounded afresh.
  p.grounded = false;
  p.OnTriggerStay(floor);
  p.OnTriggerStay(f.Named("BonusEntrance"));
  EXPECT_EQ(p.floorNo, 0);
  EXPECT_FALSE(game::Player::inBonusStage);
  p.grounded = true;
  p.OnTriggerStay(floor);
  EXPECT_EQ(p.floorNo, 2);
  floor.SetName("Cellar");
  p.OnTriggerStay(floor);
  EXPECT_EQ(p.floorNo, 2) << "a floor not named by a number changes nothing";
  floor.SetName("12");
  p.OnTriggerStay(floor);
  EXPECT_EQ(p.floorNo, 12);
  p.OnTriggerStay(f.Named("BonusEntrance"));
  EXPECT_TRUE(game::Player::inBonusStage);

  // Through the physics: standing in the floor's trigger.
  f.Named("12").SetName("7");
  // From here on the floor is found by its new name, 7. Real frames now set grounded and deliver
  // the trigger, in place of the direct calls.
  Spring(f, "7");
  f.Frames(3);
  EXPECT_EQ(p.floorNo, 7);
}

TEST(TriggerStay, ThePlatformIsRiddenOnlyWhileStandingOnItAndNotDying) {
  ClimberFixture f;
  f.Settle();
  game::Player& p = f.player();
  engine::Object& lift = f.Named("Lift");
  struct Step {
    bool grounded, damaged;
    bool rides;
  };
  // The steps share one climber, so their order counts: each step that must not ride follows one
  // that does, and thus checks that the climber is let go, not merely that it fails to attach.
  const Step steps[] = {{true, false, true},
                        {false, false, false},
                        {true, false, true},
                        {true, true, false},
                        {true, false, true}};
  for (const auto& s : steps) {
    p.grounded = s.grounded;
    p.isDamaged = s.damaged;
    p.OnTriggerStay(lift);
    EXPECT_EQ(f.climber().parent(), s.rides ? &lift : nullptr)
        << "grounded " << s.grounded << " damaged " << s.damaged;
  }
  const Vec3 world = f.climber().Position();
  p.OnTriggerExit(lift);
  EXPECT_EQ(f.climber().parent(), nullptr);
  EXPECT_EQ(f.climber().Position(), world) << "detaching keeps the world placement";
}

TEST(PlayerDeathJump, HopsUpOnceBeforeItsFirstFrame) {
  ClimberFixture f;
  engine::Object& o = f.world().NewObject("Hopper");
  o.SetPosition(Vec3{0.5f, 0.5f, 0});
  auto& rb = f.world().Add<engine::physics::RigidBody>(o);
  rb.mass = 2;
  // Without gravity only the hop can change the speed, so the later reading shows whether it was
  // repeated.
  rb.gravityScale = 0;
  auto& hop = f.world().Add<game::PlayerDeathJump>(o);
  // Entered only after both components are in place; the hop has to find the body itself, as the
  // test never hands it over.
  f.world().Enter(o);
  f.Frame();
  EXPECT_EQ(hop.rb.get(), &rb);
  EXPECT_NEAR(rb.velocity().y, 1.0f, 1e-5);
  f.Frames(5);
  // A second hop would have raised the speed above 1. With a mass of 2, that speed corresponds to
  // an impulse of 2.
  EXPECT_NEAR(rb.velocity().y, 1.0f, 1e-5);
}

}  // namespace
}  // namespace playertest
