#include "engine/sdl/SdlAudio.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

#include "engine/audio/TestSounds.h"

namespace engine::sdl {
namespace {

// Opens on SDL's dummy audio driver (or on a driver that does not exist) in a folder with a long
// theme and a short effect.
struct SdlAudioTest : ::testing::Test {
  std::filesystem::path root = testsounds::Folder();
  void SetUp() override {
    testsounds::Write(root / "sounds/theme.wav", testsounds::Wav(44100 * 4, 2));
    testsounds::Write(root / "sounds/jump.wav", testsounds::Wav(44100 * 2));
  }
  void TearDown() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
};

// What the service must do with a music source and an effects source, sounding or not. Clips
// are seconds long so none ends while the checks run.
void PlaysAndStops(SdlAudio& audio) {
  audio::ClipId theme = audio.LoadClip("sounds/theme.wav");
  audio::ClipId jump = audio.LoadClip("sounds/jump.wav");
  EXPECT_EQ(audio.LoadClip("sounds/jump.wav"), jump);
  EXPECT_NEAR(audio.ClipDuration(theme), 4.0, 1e-3);
  EXPECT_NEAR(audio.ClipDuration(jump), 2.0, 1e-3);
  audio::SourceId music = audio.CreateSource();
  audio::SourceId effects = audio.CreateSource();

  audio.Play(music, theme, true);
  for (int i = 0; i < 40; ++i) audio.PlayOneShot(effects, jump);  // more voices than channels
  EXPECT_TRUE(audio.IsPlaying(music));
  EXPECT_TRUE(audio.IsPlaying(effects));
  EXPECT_EQ(audio.VoiceCount(effects), 40);

  audio.SetPaused(true);
  audio.PlayOneShot(effects, jump);
  audio.Update(10);
  EXPECT_TRUE(audio.IsPlaying(music)) << "a paused voice still counts";
  audio.SetPaused(false);
  EXPECT_FALSE(audio.Paused());

  audio.StopSource(effects);
  EXPECT_FALSE(audio.IsPlaying(effects));
  EXPECT_TRUE(audio.IsPlaying(music));
  // Play restarts the one main voice; one-shots on the same source keep sounding beside it.
  audio.Play(music, theme, false);
  audio.PlayOneShot(music, jump);
  audio.Play(music, jump, true);
  EXPECT_EQ(audio.VoiceCount(music), 2);
  audio.StopSource(music);
  EXPECT_FALSE(audio.IsPlaying(music));

  audio.SetMasterVolume(0);
  audio.PlayOneShot(effects, jump);
  EXPECT_EQ(audio.MasterVolume(), 0.0f);
  EXPECT_TRUE(audio.IsPlaying(effects));
  audio.SetMasterVolume(2);
  EXPECT_EQ(audio.MasterVolume(), 1.0f);

  audio.DestroySource(effects);
  EXPECT_FALSE(audio.IsPlaying(effects));
  audio.PlayOneShot(effects, jump);
  EXPECT_FALSE(audio.IsPlaying(effects));

  EXPECT_THROW(audio.LoadClip("sounds/none.wav"), std::runtime_error);
}

TEST_F(SdlAudioTest, DummyDeviceOpensAndPlays) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  SdlAudio audio(root.string());
  audio.Open();
  EXPECT_TRUE(audio.Sounding());
  PlaysAndStops(audio);
}

TEST_F(SdlAudioTest, WithoutADeviceItCarriesOnSilently) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  SdlAudio audio(root.string());
  audio.Open();
  EXPECT_FALSE(audio.Sounding());
  PlaysAndStops(audio);
}

// A window opens the device after its first frame: what the scene loaded and started by then
// sounds from there, paused or not, and the clips load into the device.
TEST_F(SdlAudioTest, VoicesStartedBeforeTheDeviceOpensSoundOnIt) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  for (bool paused : {false, true}) {
    SdlAudio audio(root.string());
    audio::ClipId theme = audio.LoadClip("sounds/theme.wav");
    audio::ClipId jump = audio.LoadClip("sounds/jump.wav");
    audio::SourceId music = audio.CreateSource();
    audio::SourceId effects = audio.CreateSource();
    audio::SourceId quiet = audio.CreateSource();
    audio.Play(music, theme, true);
    audio.PlayOneShot(effects, jump);
    audio.PlayOneShot(effects, jump);
    audio.SetPaused(paused);
    EXPECT_FALSE(audio.Sounding());

    audio.Open();
    ASSERT_TRUE(audio.Sounding());
    EXPECT_EQ(audio.VoiceCount(music), 1) << paused;
    EXPECT_EQ(audio.VoiceCount(effects), 2) << paused;
    EXPECT_FALSE(audio.IsPlaying(quiet));
    EXPECT_EQ(audio.Paused(), paused);
    // The looping theme is the main voice on the device: playing another clip replaces it.
    audio.Play(music, jump, false);
    EXPECT_EQ(audio.VoiceCount(music), 1) << paused;
    EXPECT_NEAR(audio.ClipDuration(theme), 4.0, 1e-3);
    audio.StopSource(effects);
    EXPECT_FALSE(audio.IsPlaying(effects));
  }
}

}  // namespace
}  // namespace engine::sdl
