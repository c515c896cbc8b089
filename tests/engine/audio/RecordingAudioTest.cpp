/*
 * Pins down what the recording audio back end logs and what it reports as still sounding. Tests
 * create sources, load clips, play and stop them, then compare SoundLog, whose lines start with
 * the frame number, with Sounding, which gives the clips now heard on one source. Without an asset
 * folder clips load by path alone and need no files. With one, clips have real lengths and Update
 * makes one-shots run out.
 */
#include "engine/audio/RecordingAudio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "engine/audio/TestSounds.h"

namespace engine::audio {
namespace {

using Lines = std::vector<std::string>;

// A music source and an effects source, as a level's sound manager has them.
struct RecordingAudioSources : ::testing::Test {
  RecordingAudio audio;
  // Members are initialised in the order declared, so effects becomes source 2, the number the
  // expected log lines carry. The two sources and four clips also account for the 6 set-up events
  // in the long-run test's total.
  SourceId music = audio.CreateSource();
  SourceId effects = audio.CreateSource();
  ClipId theme = audio.LoadClip("sounds/theme.wav");
  ClipId bonus = audio.LoadClip("sounds/bonus.wav");
  ClipId jump = audio.LoadClip("sounds/jump.wav");
  ClipId brick = audio.LoadClip("sounds/brick.wav");
};

TEST_F(RecordingAudioSources, StopCutsOneShotsOfThatSourceOnly) {
  audio.Play(music, theme, true);
  audio.SetFrame(10);
  audio.PlayOneShot(effects, jump);
  audio.SetFrame(14);
  audio.StopSource(effects);
  // Played after the stop in the same frame, so it survives, while the jump from frame 10 is cut.
  // Order within a frame counts, not the frame number.
  audio.PlayOneShot(effects, brick);

  EXPECT_EQ(audio.SoundLog(14), (Lines{"14 stop 2", "14 oneshot 2 sounds/brick.wav"}));
  EXPECT_EQ(audio.Sounding(effects), (Lines{"sounds/brick.wav"}));
  EXPECT_EQ(audio.Sounding(music), (Lines{"sounds/theme.wav"}));
}

// A long headless run makes sounds for ever: the recorder keeps the recent ones and its memory
// stops growing.
TEST_F(RecordingAudioSources, KeepsTheRecentEventsOnlySoALongRunStaysFlat) {
  audio.SetKeep(100);
  size_t capacity = 0;
  for (int frame = 0; frame < 10000; ++frame) {
    audio.SetFrame(frame);
    audio.PlayOneShot(effects, jump);
    // By now 6 + 1001 = 1007 events have been recorded, far past the 200 allowed, so old ones have
    // been dropped many times and the capacity should have settled.
    if (frame == 1000) capacity = audio.Events().capacity();
  }
  EXPECT_GE(audio.Events().size(), 100u);
  EXPECT_LE(audio.Events().size(), 200u);
  EXPECT_EQ(audio.Events().capacity(), capacity);
  EXPECT_EQ(audio.SoundLog(9999), (Lines{"9999 oneshot 2 sounds/jump.wav"}));
  EXPECT_EQ(audio.DroppedEvents() + audio.Events().size(), 10000u + 6u);  // + sources and clips
}

TEST_F(RecordingAudioSources, OneShotsInOneFrameAllSound) {
  audio.SetFrame(3);
  audio.PlayOneShot(effects, jump);
  audio.PlayOneShot(effects, brick);
  audio.PlayOneShot(effects, jump);
  EXPECT_EQ(audio.Sounding(effects),
            (Lines{"sounds/jump.wav", "sounds/brick.wav", "sounds/jump.wav"}));
  EXPECT_EQ(audio.EventsAt(3).size(), 3u);
}

TEST_F(RecordingAudioSources, PlayReplacesTheMainVoiceAndKeepsOneShots) {
  audio.Play(music, theme, true);
  audio.PlayOneShot(music, jump);
  // The new main clip is expected ahead of the one-shot although it starts later: Sounding lists
  // the main voice first, then the one-shots in starting order.
  audio.Play(music, bonus, false);
  EXPECT_EQ(audio.Sounding(music), (Lines{"sounds/bonus.wav", "sounds/jump.wav"}));
  // Playing no clip silences the main voice only.
  audio.Play(music, kNoClip, false);
  EXPECT_EQ(audio.Sounding(music), (Lines{"sounds/jump.wav"}));
  audio.StopSource(music);
  EXPECT_FALSE(audio.IsPlaying(music));
}

TEST_F(RecordingAudioSources, VolumeIsClampedAndEveryCallStillRunsAtZero) {
  audio.SetMasterVolume(0);
  audio.PlayOneShot(effects, jump);
  EXPECT_TRUE(audio.IsPlaying(effects));
  EXPECT_EQ(audio.MasterVolume(), 0.0f);
  audio.SetMasterVolume(3);
  EXPECT_EQ(audio.MasterVolume(), 1.0f);
  audio.SetMasterVolume(-1);
  EXPECT_EQ(audio.MasterVolume(), 0.0f);
  // NaN fails every ordered comparison, so a clamp that only tests for below 0 and above 1 would
  // let it through. The log expects the clamped value, with a line for each call even when the
  // volume stays the same.
  audio.SetMasterVolume(std::nanf(""));
  EXPECT_EQ(audio.MasterVolume(), 0.0f);
  EXPECT_EQ(audio.SoundLog(), (Lines{"0 volume 0", "0 oneshot 2 sounds/jump.wav", "0 volume 1",
                                     "0 volume 0", "0 volume 0"}));
}

TEST_F(RecordingAudioSources, DestroyedAndUnknownSourcesIgnorePlays) {
  audio.DestroySource(effects);
  audio.PlayOneShot(effects, jump);
  audio.Play(77, theme, true);
  EXPECT_FALSE(audio.IsPlaying(effects));
  EXPECT_FALSE(audio.IsPlaying(77));
  EXPECT_TRUE(audio.Sounding(effects).empty());
}

TEST(RecordingAudio, SameClipPathLoadsOnce) {
  RecordingAudio audio;
  ClipId a = audio.LoadClip("sounds/jump.wav");
  EXPECT_NE(a, kNoClip);
  EXPECT_EQ(audio.LoadClip("sounds/jump.wav"), a);
  EXPECT_NE(audio.LoadClip("sounds/brick.wav"), a);
  EXPECT_EQ(audio.ClipPath(a), "sounds/jump.wav");
  EXPECT_EQ(audio.ClipPath(kNoClip), "");
}

TEST(RecordingAudio, WithAssetsOneShotsRunOutAndPauseHoldsThem) {
  auto root = testsounds::Folder();
  testsounds::Write(root / "sounds/short.wav", testsounds::Wav(4410));  // 0.1 s
  testsounds::Write(root / "sounds/theme.wav", testsounds::Wav(4410));
  RecordingAudio audio(root.string());
  ClipId shortClip = audio.LoadClip("sounds/short.wav");
  ClipId theme = audio.LoadClip("sounds/theme.wav");
  EXPECT_DOUBLE_EQ(audio.ClipDuration(shortClip), 0.1);
  SourceId source = audio.CreateSource();
  audio.Play(source, theme, true);
  audio.PlayOneShot(source, shortClip);

  audio.SetPaused(true);
  audio.Update(1.0);
  EXPECT_EQ(audio.Sounding(source), (Lines{"sounds/theme.wav", "sounds/short.wav"}));
  audio.SetPaused(false);
  // Two updates of 0.06 s straddle the clip's end at 0.1 s: it still sounds after the first and
  // has ended at 0.12 s. The full second spent paused must not count. The theme is just as long,
  // so only its looping keeps it going.
  audio.Update(0.06);
  EXPECT_EQ(audio.Sounding(source), (Lines{"sounds/theme.wav", "sounds/short.wav"}));
  audio.Update(0.06);
  // The looping theme runs on; the one-shot has ended.
  EXPECT_EQ(audio.Sounding(source), (Lines{"sounds/theme.wav"}));
  EXPECT_EQ(audio.SoundLog(), (Lines{"0 play 1 sounds/theme.wav loop",
                                     "0 oneshot 1 sounds/short.wav", "0 pause 1", "0 pause 0"}));
}

// Given an asset folder, a missing file is reported by LoadClip itself, not left until the clip is
// played.
TEST(RecordingAudio, WithAssetsMissingClipThrows) {
  RecordingAudio audio(testsounds::Folder().string());
  EXPECT_THROW(audio.LoadClip("sounds/none.wav"), std::runtime_error);
}

}  // namespace
}  // namespace engine::audio
