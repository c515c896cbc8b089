// The heads-up display of a level scene named 7: its start (store, score, label, layout), the
// marks of tries, the touch commands, pause and the sound switch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "creatures/Timer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "flow/SaveData.h"
#include "flow/SaveManager.h"
#include "player/Player.h"
#include "presentation/CanvasManager.h"
#include "presentation/HeadlessLevel.h"

namespace leveltest {
namespace {

using engine::Vec2;
using engine::audio::AudioListener;
using engine::ui::Image;
using engine::ui::RectTransform;
using game::CanvasManager;
using game::Player;

// Drives the display of a level through its own calls, the game's static values and the engine's
// input flags. Calls such as Pause and Options change flags, time and sound at once, whereas the
// marks of tries and the pause panel are read after a frame has run. A test therefore needs a
// frame between changing the state and checking those two.
class CanvasManagerTest : public HeadlessLevel {
 protected:
  CanvasManagerTest() : HeadlessLevel("presentation") {}
  // Pause is refused with no spare try or with the countdown at 0, so both are given values here
  // that allow it. Tests of the refusal then change one condition at a time.
  void SetUp() override {
    HeadlessLevel::SetUp();
    Player::life = 1;
    game::Timer::timer = 39.9f;  // the level's countdown, not run out
  }
  // Kept apart from SetUp so that a test can first plant a store, a save file or a sound state for
  // the level to find. Calling it again stands for entering the next level.
  void Start() {
    Open("7");
    Frames(1);
  }
  CanvasManager& hud() { return Get<CanvasManager>("HUD"); }
  // A mark is hidden by disabling its Image, while the panel is hidden by deactivating its whole
  // object, hence the two different checks.
  bool Shown(const char* mark) { return Get<Image>(std::string("HUD/Lives/") + mark).enabled; }
  bool PanelShown() { return Find("HUD/PausePanel").activeSelf(); }
};

TEST_F(CanvasManagerTest, StartEmptiesTheStoreButTheConsentAnswerAndTakesTheScoreFromTheSaveFile) {
  // The last level's counters go; the player's answer to the consent question (accepted,
  // refused, never given) stays as it was.
  for (const int answer : {0, 1, -1}) {
    store.DeleteAll();
    store.SetInt("BrickCount", 12);
    store.SetString("PickUpName", "Carrot");
    if (answer >= 0) store.SetInt("adNo", answer);
    Start();
    std::vector<std::string> keys;
    for (const engine::StoreEntry& e : store.Keys()) keys.push_back(e.key);
    EXPECT_EQ(keys, answer >= 0 ? std::vector<std::string>{"adNo"} : std::vector<std::string>{})
        << answer;
    EXPECT_EQ(store.GetInt("adNo"), answer >= 0 ? answer : 0) << answer;
  }
  store.SetInt("BrickCount", 12);
  CanvasManager::winnerBonus = true;
  game::SaveData::SaveGame(DataDir(), game::GameData{7, 900, 4321}, log);
  Start();
  EXPECT_EQ(store.GetInt("BrickCount"), 0);
  EXPECT_FALSE(CanvasManager::winnerBonus);
  EXPECT_EQ(CanvasManager::score, 4321);
  EXPECT_EQ(hud().save.get(), &Get<game::SaveManager>("SaveManager"));
  EXPECT_EQ(Get<engine::ui::TextLabel>("HUD/Level").text, "MOUNTAIN 7");
}

TEST_F(CanvasManagerTest, StartLaysOutTheTouchButtonsAndTheirPictures) {
  Start();
  struct Case {
    const char* path;
    Vec2 size, position;
  };
  // Keep each literal as written: -84.3f and -84.30001f are different float values, and so are the
  // magnitudes of 104.87f and -104.8699f.
  const Case cases[] = {
      {"HUD/Left", {276.85f, 374.4f}, {104.87f, 187.01f}},
      {"HUD/Left/Picture", {124.6f, 124.6f}, {7, -84.3f}},
      {"HUD/Right", {348, 374.4f}, {417.3f, 187.01f}},
      {"HUD/Right/Picture", {124.6f, 124.6f}, {-64, -84.30001f}},
      {"HUD/Jump", {276.85f, 374.4f}, {-104.8699f, 187.01f}},
      {"HUD/Jump/Picture", {124.6f, 124.6f}, {7, -84.30001f}},
      {"HUD/Hit", {348, 374.4f}, {-417.3f, 187.01f}},
      {"HUD/Hit/Picture", {124.6f, 124.6f}, {64, -84.30001f}},
      {"HUD/Pause", {76.7f, 76.7f}, {-71, -66}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const RectTransform& r = Get<RectTransform>(c.path);
    EXPECT_EQ(r.sizeDelta, c.size);
    EXPECT_EQ(r.anchoredPosition, c.position);
  }
  // Compares addresses: the display must hold the very components of the scene, not others with
  // equal values.
  EXPECT_EQ(hud().jumpImg.get(), &Get<RectTransform>("HUD/Jump/Picture"));
  EXPECT_EQ(hud().pauseR.get(), &Get<RectTransform>("HUD/Pause"));
}

// Mark N shows while life is at least N: 1 shows both, 0 shows only Life0, and -1 shows none. So
// life 0 is still a try being played, the last one.
TEST_F(CanvasManagerTest, MarksShowTheTriesLeft) {
  Start();
  EXPECT_TRUE(Shown("Life1"));
  EXPECT_TRUE(Shown("Life0"));
  Player::life = 0;
  Frames(1);
  EXPECT_FALSE(Shown("Life1"));
  EXPECT_TRUE(Shown("Life0"));
  Player::life = -1;
  Frames(1);
  EXPECT_FALSE(Shown("Life1"));
  EXPECT_FALSE(Shown("Life0"));
}

TEST_F(CanvasManagerTest, PauseStopsTimeAndSoundAndShowsThePanelUntilResumed) {
  Start();
  // Goes through the call by operation name, which returns true for a name it knows; the resume
  // below calls the method directly.
  EXPECT_TRUE(hud().Call("Pause"));
  EXPECT_TRUE(hud().paused);
  EXPECT_EQ(time().timeScale(), 0);
  EXPECT_TRUE(AudioListener::pause(engine->services()));
  Frames(1);
  EXPECT_TRUE(PanelShown());
  hud().UnPause();
  EXPECT_FALSE(hud().paused);
  EXPECT_EQ(time().timeScale(), 1);
  EXPECT_FALSE(AudioListener::pause(engine->services()));
  Frames(1);
  EXPECT_FALSE(PanelShown());
}

TEST_F(CanvasManagerTest, PauseIsRefusedOnTheLastTryOnceTheLevelIsWonOrItsCountdownHasRunOut) {
  Start();
  // The refusal shows: from the next frame on, the pause button is dimmed and takes no press.
  auto buttonShowsRefusal = [&] {
    Frame();
    const bool live = Get<engine::ui::Button>("HUD/Pause").interactable;
    const float alpha = Get<engine::ui::Image>("HUD/Pause").color.a;
    EXPECT_EQ(alpha < 1, !live);
    return !live;
  };
  EXPECT_FALSE(buttonShowsRefusal());
  for (int life : {0, -1}) {
    Player::life = life;
    hud().Pause();
    EXPECT_FALSE(hud().paused) << life;
    EXPECT_EQ(time().timeScale(), 1) << life;
    EXPECT_TRUE(buttonShowsRefusal()) << life;
  }
  Player::life = 1;
  EXPECT_FALSE(buttonShowsRefusal());
  Player::levelCleared = true;
  hud().Pause();
  EXPECT_FALSE(hud().paused);
  EXPECT_FALSE(AudioListener::pause(engine->services()));
  EXPECT_TRUE(buttonShowsRefusal());
  // Once the countdown has run out the level is ending as surely as after a win.
  Player::levelCleared = false;
  game::Timer::timer = 0;
  hud().Pause();
  EXPECT_FALSE(hud().paused);
  EXPECT_FALSE(AudioListener::pause(engine->services()));
  EXPECT_TRUE(buttonShowsRefusal());
}

TEST_F(CanvasManagerTest, ALevelStartsWithTheSoundUnpausedAndTheSoundSwitchAsItWas) {
  // Left paused by the scene before, with the sound switched off.
  AudioListener::SetPause(engine->services(), true);
  // Pause and volume are separate states of the listener: the level's start must clear the first
  // without touching the second, or a muted player would hear sound again.
  AudioListener::SetVolume(engine->services(), 0);
  Start();
  EXPECT_FALSE(AudioListener::pause(engine->services()));
  EXPECT_EQ(AudioListener::volume(engine->services()), 0);
}

TEST_F(CanvasManagerTest, LosingTheFocusOpensThePauseTheReturnLeavesItOpen) {
  Start();
  input.focusLost = true;
  Frame();
  // The flag stands for an event, so it is cleared after a single frame. That one frame is enough
  // for the panel to be showing as well.
  input.focusLost = false;
  EXPECT_TRUE(hud().paused);
  EXPECT_EQ(time().timeScale(), 0);
  EXPECT_TRUE(AudioListener::pause(engine->services()));
  EXPECT_TRUE(PanelShown());
  input.focusGained = true;
  Frames(3);
  input.focusGained = false;
  EXPECT_TRUE(hud().paused) << "the player resumes, not the return";
  EXPECT_EQ(time().timeScale(), 0);
  EXPECT_TRUE(PanelShown());
  hud().UnPause();
  Frame();
  EXPECT_EQ(time().timeScale(), 1);
  EXPECT_FALSE(AudioListener::pause(engine->services()));
}

// The hold differs from a pause: time and sound stop, but paused stays false and no panel opens,
// so there is nothing for the player to resume and the return itself must release it.
TEST_F(CanvasManagerTest, WherePauseIsRefusedTheGameIsHeldWhileTheFocusIsAway) {
  Start();
  Player::life = 0;  // the last try
  input.willEnterBackground = true;
  Frame();
  input.willEnterBackground = false;
  EXPECT_FALSE(hud().paused);
  EXPECT_FALSE(PanelShown());
  EXPECT_EQ(time().timeScale(), 0);
  EXPECT_TRUE(AudioListener::pause(engine->services()));
  const double gameTime = time().time(), realTime = time().realtime();
  // Thirty frames are half a second of real time, hence the margin of 0.4 below.
  Frames(30);
  EXPECT_EQ(time().time(), gameTime) << "game time stands";
  EXPECT_GT(time().realtime(), realTime + 0.4) << "real time goes on";
  // Back: the game goes on as it was, the sound with it.
  input.didEnterForeground = true;
  Frame();
  input.didEnterForeground = false;
  EXPECT_EQ(time().timeScale(), 1);
  // Game time already advances in the frame that reports the return.
  EXPECT_GT(time().time(), gameTime);
  EXPECT_FALSE(AudioListener::pause(engine->services()));

  // A time scale set while it was away (the countdown running out sets 0) is what it comes back
  // to, and a sound paused before it left stays paused.
  AudioListener::SetPause(engine->services(), true);
  input.focusLost = true;
  Frame();
  input.focusLost = false;
  // Time already reads 0 during the hold, so this write does not change the visible value. It must
  // still replace the 1 from before the hold; otherwise the return would set a finished level
  // running again.
  time().SetTimeScale(0);
  input.focusGained = true;
  Frame();
  input.focusGained = false;
  EXPECT_EQ(time().timeScale(), 0);
  EXPECT_TRUE(AudioListener::pause(engine->services()));
}

TEST_F(CanvasManagerTest, ADirectionHeldThroughAPauseStaysUntilReleasedAfterIt) {
  Start();
  hud().DirRight();
  EXPECT_TRUE(hud().buttonPressed);
  EXPECT_EQ(hud().direction, 1);
  hud().Pause();
  hud().DirExit();  // released while paused: ignored
  hud().DirLeft();
  // Allows the jump, so that the pause alone is what refuses it.
  hud().canJump = true;
  hud().JumpButton();
  hud().HitButton();
  hud().UnPause();
  // Since the release was ignored, the climber goes on to the right after the pause until a new
  // release arrives. The left press made during the pause leaves no trace either.
  EXPECT_TRUE(hud().buttonPressed);
  EXPECT_EQ(hud().direction, 1);
  EXPECT_FALSE(hud().jump);
  EXPECT_FALSE(hud().hit);
  hud().DirExit();
  EXPECT_FALSE(hud().buttonPressed);
  EXPECT_EQ(hud().direction, 0);
  hud().DirLeft();
  EXPECT_EQ(hud().direction, -1);
}

// No frame runs between a press and its check, so the flags are read just as the button calls left
// them.
TEST_F(CanvasManagerTest, JumpIsTakenOnlyOnTheGround) {
  Start();
  hud().canJump = false;
  hud().JumpButton();
  EXPECT_FALSE(hud().jump);
  hud().canJump = true;
  hud().JumpButton();
  EXPECT_TRUE(hud().jump);
  hud().HitButton();
  EXPECT_TRUE(hud().hit);
}

TEST_F(CanvasManagerTest, OptionsTwiceMutesThenRestoresWithTheMatchingPictures) {
  Start();
  const auto& button = Get<engine::ui::Button>("HUD/Sound");
  const auto& picture = Get<Image>("HUD/Sound/Picture");
  // Options toggles, so the steps below only hold when the sound starts switched on.
  ASSERT_EQ(AudioListener::volume(engine->services()), 1);
  EXPECT_TRUE(hud().Call("Options"));
  EXPECT_EQ(AudioListener::volume(engine->services()), 0);
  EXPECT_EQ(picture.sprite.path, "hud/sound_off");
  EXPECT_EQ(button.pressedSprite.path, "hud/sound_off_pressed");
  EXPECT_EQ(button.normalSprite.path, "hud/button");
  hud().Options();
  EXPECT_EQ(AudioListener::volume(engine->services()), 1);
  EXPECT_EQ(picture.sprite.path, "hud/sound_on");
  EXPECT_EQ(button.pressedSprite.path, "hud/sound_on_pressed");
}

TEST_F(CanvasManagerTest, SoundSwitchedOffInOneLevelShowsOffInTheNextAndSwitchesOn) {
  Start();
  hud().Options();
  // The volume outlives the scene but the pictures do not, so the start has to choose them from
  // the volume. Widgets are looked up again afterwards, as references taken before belong to the
  // earlier scene.
  Start();  // the next level: the volume stays 0
  ASSERT_EQ(AudioListener::volume(engine->services()), 0);
  EXPECT_EQ(Get<Image>("HUD/Sound/Picture").sprite.path, "hud/sound_off");
  EXPECT_EQ(Get<engine::ui::Button>("HUD/Sound").pressedSprite.path, "hud/sound_off_pressed");
  hud().Options();
  EXPECT_EQ(AudioListener::volume(engine->services()), 1);
  EXPECT_EQ(Get<Image>("HUD/Sound/Picture").sprite.path, "hud/sound_on");
}

TEST_F(CanvasManagerTest, ExitLeavesForTheEntryMenuAndUnknownOperationsAreRefused) {
  Start();
  // An unknown name is answered with false, even one close to a real operation such as JumpButton.
  EXPECT_FALSE(hud().Call("Jump"));
  EXPECT_TRUE(hud().Call("Exit"));
  // The change of scene is checked after a frame, not straight after the call.
  Frames(1);
  EXPECT_EQ(engine->ActiveSceneName(), "Entry");
}

}  // namespace
}  // namespace leveltest
