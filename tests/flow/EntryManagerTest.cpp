// The entry menu on a fixture scene: play at the saved level, the consent panel and its answers,
// the test level, the policy page and leaving, and the menu undoing a pause left in a level.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "flow/EntryManager.h"
#include "flow/FlowScene.h"
#include "flow/SaveData.h"
#include "levels/ShippedLevel.h"

namespace flowtest {
namespace {

class EntryTest : public FlowScene {
 protected:
  EntryTest() : FlowScene("flow") {}
  void Press(const std::string& op) {
    ASSERT_TRUE(Only<game::EntryManager>().Call(op)) << op;
    Frames(1);
  }
};

TEST_F(EntryTest, PlayStartsTheSavedLevelOrTheFirstOnANewDevice) {
  Open("Entry");
  Frames(1);
  Press("Play");
  EXPECT_EQ(Scene(), "1");

  SaveRecord(5, 0, 0);
  Open("Entry");
  Frames(1);
  Press("Play");
  EXPECT_EQ(Scene(), "5");
}

TEST_F(EntryTest, ThePanelIsHiddenUntilOpenedAndTheLastAnswerStays) {
  Open("Entry");
  Frames(1);
  EXPECT_FALSE(Find("Menu/Consent").activeSelf());
  EXPECT_FALSE(store.HasKey("adNo"));
  Press("OpenGDPR");
  EXPECT_TRUE(Find("Menu/Consent").activeSelf());
  Press("YesGDPR");
  EXPECT_FALSE(Find("Menu/Consent").activeSelf());
  EXPECT_EQ(store.GetInt("adNo"), 0);
  EXPECT_FALSE(ads->service().BuildRequest().nonPersonalized);
  Press("OpenGDPR");
  Press("NoGDPR");
  EXPECT_FALSE(Find("Menu/Consent").activeSelf());
  EXPECT_EQ(store.GetInt("adNo"), 1);
  EXPECT_TRUE(ads->service().BuildRequest().nonPersonalized);
}

TEST_F(EntryTest, TheTestLevelIsLevel31WhateverIsSaved) {
  SaveRecord(4, 10, 20);
  Open("Entry");
  Frames(1);
  Press("TestLevel");
  EXPECT_EQ(Scene(), "31");
  EXPECT_EQ(Record()->levelNo, 4);
}

TEST_F(EntryTest, ThePolicyPageAndLeavingGoThroughThePlatform) {
  Open("Entry");
  Frames(1);
  Press("OpenPolicy");
  EXPECT_EQ(platform->opened, std::vector<std::string>{settings.privacyPolicyUrl});
  EXPECT_FALSE(platform->QuitRequested());
  Press("Exit");
  EXPECT_TRUE(platform->QuitRequested());
}

// The shipped menu: its EXIT button shows only where the app can quit by itself; without it,
// PRACTICE, which shares its row, stands alone under the middle of PLAY, where it stood aside.
TEST(ShippedMenu, ShowsExitOnlyWhereTheAppCanQuit) {
  for (const bool canQuit : {true, false}) {
    leveltest::ShippedLevel menu("Entry");
    menu.platform->canQuit = canQuit;
    menu.Frames(1);
    EXPECT_EQ(menu.Find("Canvas/ExitButton").activeSelf(), canQuit);
    const auto centre = [&menu](const char* path) {
      return menu.Get<engine::ui::RectTransform>(path)
          .CanvasRect(menu.display.CanvasSize())
          .Center();
    };
    const engine::Vec2 practice = centre("Canvas/TestButton");
    EXPECT_FLOAT_EQ(practice.x, centre(canQuit ? "Canvas/ConsentButton" : "Canvas/PlayButton").x)
        << (canQuit ? "beside EXIT" : "alone");
    EXPECT_FLOAT_EQ(practice.y, centre("Canvas/ExitButton").y);
  }
}

// The shipped menu says where PLAY goes on and the best total so far: nothing saved, a saved
// mountain, and every mountain climbed (PLAY starts a new round at the first).
TEST(ShippedMenu, ShowsTheMountainPlayGoesOnAtAndTheBestTotal) {
  struct Case {
    std::optional<game::GameData> save;
    std::string line;
  };
  const std::vector<Case> cases = {
      {std::nullopt, "PLAY: MOUNTAIN 1"},
      {game::GameData{3, 4210, 120}, "PLAY: MOUNTAIN 3    BEST TOTAL 4210"},
      {game::GameData{9, 61870, 900}, "PLAY: MOUNTAIN 1    BEST TOTAL 61870"},
  };
  for (const Case& c : cases) {
    leveltest::ShippedLevel menu("Entry");
    if (c.save) game::SaveData::SaveGame(menu.platform->DataDir(), *c.save, menu.log);
    menu.Frames(1);
    EXPECT_EQ(menu.Get<engine::ui::TextLabel>("Canvas/Progress").text, c.line);
  }
}

TEST_F(EntryTest, ComingBackFromAPausedLevelRunsTimeAndSoundAgain) {
  Open("2");
  Frames(1);
  engine->time().SetTimeScale(0);
  engine::audio::AudioListener::SetPause(engine->services(), true);
  engine->LoadScene("Entry");
  Frames(1);
  ASSERT_EQ(Scene(), "Entry");
  EXPECT_EQ(engine->time().timeScale(), 1.0f);
  EXPECT_FALSE(engine::audio::AudioListener::pause(engine->services()));
  EXPECT_FALSE(audio.Paused());
}

}  // namespace
}  // namespace flowtest
