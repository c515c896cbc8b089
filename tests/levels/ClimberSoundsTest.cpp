// The climber on the shipped levels, heard through the recording sound device: the jump and the
// brick it breaks (level 1), an icicle that costs a try (level 3), the catch of the bonus bird and
// the music stopping when the countdown runs out (level 1).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "levels/ShippedLevel.h"
#include "player/Player.h"

namespace leveltest {
namespace {

using engine::audio::AudioEventKind;

// The frames (as the sound device stamps them) on which `clip` was started as an effect.
std::vector<int> OneShots(const ShippedLevel& g, const std::string& clip) {
  std::vector<int> frames;
  for (const auto& e : g.audio.Events())
    if (e.kind == AudioEventKind::PlayOneShot && e.clip == clip) frames.push_back(e.frame);
  return frames;
}

int Stamp(ShippedLevel& g) {
  return static_cast<int>(g.engine->frameCount());
}

TEST(ClimberSounds, AJumpAndTheBrickItBreaksAreHeardAsTheyHappen) {
  ShippedLevel g("1", "level1-climb.txt");
  game::Player& p = g.Get<game::Player>("Climber");
  g.Frames(10);
  EXPECT_TRUE(OneShots(g, "sounds/jump.ogg").empty());
  g.Frame();  // frame 10: Space
  EXPECT_EQ(OneShots(g, "sounds/jump.ogg"), std::vector<int>{Stamp(g)});
  ASSERT_GT(g.FramesUntil([&] { return p.brickCount == 1; }, 40), 0);
  EXPECT_EQ(OneShots(g, "sounds/brick.ogg"), std::vector<int>{Stamp(g)});
  // The jump's sound is cut when the brick breaks.
  bool stopped = false;
  for (const auto& e : g.audio.EventsAt(Stamp(g)))
    stopped = stopped || e.kind == AudioEventKind::Stop;
  EXPECT_TRUE(stopped);
}

TEST(ClimberSounds, AnIcicleCostsATryOnLevelThree) {
  ShippedLevel g("3", "level3-icicle.txt");
  game::Player& p = g.Get<game::Player>("Climber");
  engine::Object& climber = g.Named("Climber");
  ASSERT_GT(g.FramesUntil([&] { return p.isDamaged; }, 400), 0);
  // What touched it is the icicle, come down onto it; the low bird, knocked down on its first
  // pass, is far away.
  const engine::Vec3 bird = g.Find("RouteBirdLow/Bird").Position();
  EXPECT_GT(std::abs(bird.x - climber.Position().x) + std::abs(bird.y - climber.Position().y),
            0.3f);
  engine::Object* icicle = g.world().Find("Icicle");
  ASSERT_NE(icicle, nullptr);
  const engine::Rect hit = icicle->Get<engine::physics::BoxCollider>()->Bounds();
  const engine::Rect body = p.collider->Bounds();
  EXPECT_LT(hit.MinY(), body.MaxY());
  EXPECT_GT(hit.MaxX(), body.MinX());
  EXPECT_LT(hit.MinX(), body.MaxX());
  EXPECT_EQ(OneShots(g, "sounds/death.ogg"), std::vector<int>{Stamp(g)});
  EXPECT_TRUE(p.freezeFrame);
  EXPECT_EQ(game::Player::life, 1);

  // 2.5 s of game time later the try is gone and the climber is back at its respawn point.
  ASSERT_GT(g.FramesUntil([&] { return !p.freezeFrame; }, 200), 0);
  EXPECT_EQ(game::Player::life, 0);
  EXPECT_NEAR(climber.Position().x, p.currentPosAdjusted.x, 1e-5f);
  g.Seconds(2);
  EXPECT_FALSE(p.isDamaged);
  EXPECT_EQ(g.Scene(), "3");
}

TEST(ClimberSounds, TheCatchOfTheBonusBirdIsHeardOnItsFrame) {
  ShippedLevel g("1", "level1-bonus-bird.txt");
  ASSERT_GT(g.FramesUntil([] { return game::Player::levelCleared; }, 1500), 0);
  EXPECT_EQ(OneShots(g, "sounds/levelClear.ogg"), std::vector<int>{Stamp(g)});
}

TEST(ClimberSounds, TheMusicStopsWhenTheCountdownRunsOut) {
  ShippedLevel g("1", "level1-countdown.txt");
  engine::audio::AudioSource& music = g.Get<engine::audio::AudioSource>("Music");
  ASSERT_GT(g.FramesUntil([&] { return g.time().timeScale() == 0; }, 6000), 0);
  EXPECT_FALSE(music.isPlaying());
  bool stopped = false;
  for (const auto& e : g.audio.EventsAt(Stamp(g)))
    stopped = stopped || e.kind == AudioEventKind::Stop;
  EXPECT_TRUE(stopped) << "stopped on the frame it ran out";
}

}  // namespace
}  // namespace leveltest
