// The sound manager: effects overlap on its own source, the brick cuts off the jump, the bonus
// theme starts once, 0.7 s of game time after the climber reaches the bonus stage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/core/Time.h"
#include "player/Player.h"
#include "presentation/HeadlessLevel.h"
#include "presentation/SoundManager.h"

namespace leveltest {
namespace {

using engine::audio::AudioEvent;
using engine::audio::AudioEventKind;
using game::Player;
using game::SoundManager;

// Drives the scene's SoundManager directly or by setting the player's bonus flag, then compares
// what the recording audio logged with the expected calls. SetUp runs one frame and clears the
// log, so each test starts with an empty one. Calls() tells the two sources apart by effects_,
// which stays 0 until EffectsSource() has run, so a test that reads Calls() must call
// EffectsSource() first. The timing tests count plays of the bonus clip over a number of frames
// instead.
class SoundManagerTest : public HeadlessLevel {
 protected:
  SoundManagerTest() : HeadlessLevel("presentation") {}
  void SetUp() override {
    HeadlessLevel::SetUp();
    Open("Sound");
    Frames(1);
    audio.ClearEvents();
  }
  SoundManager& sound() { return Get<SoundManager>("Sound"); }
  // The play, one-shot and stop calls since the last look, as "<kind> <clip>", with the source
  // named "music" or "effects".
  std::vector<std::string> Calls() {
    std::vector<std::string> out;
    const engine::audio::SourceId effects = effects_;
    for (const AudioEvent& e : audio.Events()) {
      const std::string on = e.source == effects ? "effects" : "music";
      // A source other than effects_ is labelled "music", so a wrong or unset effects_ shows up as
      // a wrong label and not as an error.
      if (e.kind == AudioEventKind::PlayOneShot) out.push_back(on + " oneshot " + e.clip);
      if (e.kind == AudioEventKind::Play) out.push_back(on + " play " + e.clip);
      if (e.kind == AudioEventKind::Stop) out.push_back(on + " stop");
    }
    // Emptying the log makes the next look start after this one.
    audio.ClearEvents();
    return out;
  }
  // The effects source: the one a jump plays on. Leaves no events behind.
  engine::audio::SourceId EffectsSource() {
    // Zero means not looked up yet; later calls return the kept id and play nothing.
    if (effects_ == 0) {
      sound().JumpPlay();
      for (const AudioEvent& e : audio.Events())
        if (e.kind == AudioEventKind::PlayOneShot && e.clip == "sounds/jump.wav")
          effects_ = e.source;
      // Stopping the probe jump keeps it out of a later Sounding() check.
      sound().JumpStop();
      audio.ClearEvents();
    }
    return effects_;
  }
  int BonusPlays() {
    // Leaves the log as it is, so the count runs on from the last clear: a second look still
    // includes the first play.
    int n = 0;
    for (const AudioEvent& e : audio.Events())
      n += e.kind == AudioEventKind::Play && e.clip == "sounds/bonus.wav";
    return n;
  }
  engine::audio::SourceId effects_ = 0;
};

TEST_F(SoundManagerTest, ABrickCutsOffTheJumpAndEffectsOverlap) {
  EffectsSource();
  sound().JumpPlay();
  sound().JumpStop();
  sound().BrickPlay();
  sound().PickUpPlay();
  EXPECT_EQ(Calls(), (std::vector<std::string>{"effects oneshot sounds/jump.wav", "effects stop",
                                               "effects oneshot sounds/brick.wav",
                                               "effects oneshot sounds/pick_up.wav"}));
  // The stopped jump is gone, while the two later one-shots sound together.
  EXPECT_EQ(audio.Sounding(effects_),
            (std::vector<std::string>{"sounds/brick.wav", "sounds/pick_up.wav"}));
}

TEST_F(SoundManagerTest, EveryOperationPlaysItsClipOnItsSource) {
  EffectsSource();
  const char* ops[] = {"HitEnemyPlay",   "EnemyFallPlay",  "DeathPlay", "SteelPlay",
                       "FallingIcePlay", "LevelClearPlay", "StopMusic"};
  for (const char* op : ops) EXPECT_TRUE(sound().Call(op)) << op;
  EXPECT_FALSE(sound().Call("PlayTheme"));
  // Seven operations give eight calls: LevelClearPlay stops the music before its own one-shot, and
  // the refused PlayTheme adds nothing.
  EXPECT_EQ(Calls(),
            (std::vector<std::string>{
                "effects oneshot sounds/hit_enemy.wav", "effects oneshot sounds/enemy_fall.wav",
                "effects oneshot sounds/death.wav", "effects oneshot sounds/steel.wav",
                "effects oneshot sounds/falling_ice.wav", "music stop",
                "effects oneshot sounds/level_clear.wav", "music stop"}));
}

TEST_F(SoundManagerTest, OperationsStillRunWithTheVolumeAtZero) {
  EffectsSource();
  engine::audio::AudioListener::SetVolume(engine->services(), 0);
  sound().BrickPlay();
  EXPECT_EQ(Calls(), (std::vector<std::string>{"effects oneshot sounds/brick.wav"}));
}

TEST_F(SoundManagerTest, TheBonusThemeStartsOnceAfterSevenTenthsOfASecond) {
  Player::inBonusStage = true;
  Frames(1);
  EXPECT_TRUE(sound().themeChanged);
  EXPECT_EQ(sound().musicSource->clip.path, "sounds/bonus.wav");
  // 36 frames after the first one make 37, about 0.62 s; the next 12 bring it to about 0.82 s,
  // past the 0.7 s mark.
  Seconds(0.6f);
  EXPECT_EQ(BonusPlays(), 0);
  Seconds(0.2f);
  EXPECT_EQ(BonusPlays(), 1);
  // Leaving and entering again must not start the theme a second time, so the running count stays
  // at 1.
  Player::inBonusStage = false;
  Frames(2);
  Player::inBonusStage = true;
  Seconds(2);
  EXPECT_EQ(BonusPlays(), 1);
}

TEST_F(SoundManagerTest, APauseDuringTheWaitDelaysTheBonusTheme) {
  Player::inBonusStage = true;
  Frames(1);
  Seconds(0.3f);
  // At scale 0 the frames still run but game time stands still. The wait therefore holds 19 frames
  // before the pause, 37 after the next 0.3 s and 49 at the end.
  time().SetTimeScale(0);
  Seconds(2);
  EXPECT_EQ(BonusPlays(), 0);
  time().SetTimeScale(1);
  Seconds(0.3f);
  EXPECT_EQ(BonusPlays(), 0);
  Seconds(0.2f);
  EXPECT_EQ(BonusPlays(), 1);
}

}  // namespace
}  // namespace leveltest
