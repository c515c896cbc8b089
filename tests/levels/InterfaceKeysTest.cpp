// Keys on the game's own menu and level 1's pause panel, run in process on the game's assets: the
// order the arrows move the menu's focus in, the highlight laid over the focused button and shown
// only to a player who works the game by keys, Enter pressing what a touch presses (click
// included), and pause by P and Escape with the keys it used kept from the climber.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Settings.h"
#include "engine/input/Key.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Presentation.h"
#include "engine/render/SpriteSheet.h"
#include "engine/ui/ButtonRouter.h"
#include "engine/ui/KeyRouter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "player/Player.h"
#include "presentation/CanvasManager.h"
#include "support/HeadlessGame.h"

namespace leveltest {
namespace {

using engine::Rect;
using engine::input::Key;
using engine::ui::FocusGroup;
using engine::ui::RectTransform;

struct InterfaceKeys : ::testing::Test, testsupport::HeadlessGame {
  InterfaceKeys() { AsShipped(FROSTPEAK_ASSET_DIR); }

  // One frame in which `key` goes down.
  void Press(Key key) {
    input.SetKeyDown(key);
    Frame();
  }
  std::string FocusedName(const std::string& group) {
    FocusGroup& g = Get<FocusGroup>(group);
    return g.buttons[static_cast<size_t>(g.focused)]->name();
  }
  void TouchAt(engine::Vec2 at) {
    input.touches.push_back({0, at, engine::input::Phase::Began});
    Frame();
    input.touches.push_back({0, at, engine::input::Phase::Ended});
    Frame();
  }
  bool Shown(const std::string& path) { return Find(path).ActiveInHierarchy(); }
  // From the menu into level 1, PLAY pressed by Enter or by a touch.
  void PlayFromTheMenu(bool byKeys) {
    Open("Entry");
    Frame();
    if (byKeys) {
      Press(Key::Enter);  // shows the focus on PLAY
      Press(Key::Enter);
    } else {
      Tap("Canvas/PlayButton");
    }
  }
  int Clicks() {
    int n = 0;
    for (const std::string& line : audio.SoundLog())
      if (line.find(" interface sounds/click.ogg") != std::string::npos) ++n;
    return n;
  }
};

TEST_F(InterfaceKeys, TheArrowsMoveTheMenuFocusToTheNearestButtonThatWay) {
  Open("Entry");
  Frame();
  EXPECT_EQ(FocusedName("Canvas"), "PlayButton");
  Press(Key::Down);  // shows the focus, and only that
  EXPECT_EQ(FocusedName("Canvas"), "PlayButton");
  // PLAY on top, then CONSENT and PRIVACY, TEST LEVEL and EXIT in two rows under it.
  const struct {
    Key key;
    const char* focused;
  } steps[] = {
      {Key::Down, "ConsentButton"}, {Key::Right, "PolicyButton"}, {Key::Down, "ExitButton"},
      {Key::Left, "TestButton"},    {Key::Up, "ConsentButton"},   {Key::Up, "PlayButton"},
      {Key::Up, "PlayButton"},  // nothing lies above: the focus stays
      {Key::Right, "PolicyButton"}, {Key::S, "ExitButton"},       {Key::A, "TestButton"},
      {Key::W, "ConsentButton"},    {Key::D, "PolicyButton"},
  };
  for (const auto& s : steps) {
    Press(s.key);
    EXPECT_EQ(FocusedName("Canvas"), s.focused) << engine::input::KeyName(s.key);
    // The highlight stands 12 units out past each side of the focused button.
    const Rect b = CanvasRect(std::string("Canvas/") + s.focused);
    const Rect h = CanvasRect("Canvas/Focus");
    EXPECT_EQ(h.x, b.x - 12);
    EXPECT_EQ(h.y, b.y - 12);
    EXPECT_EQ(h.w, b.w + 24);
    EXPECT_EQ(h.h, b.h + 24);
  }
  EXPECT_EQ(Clicks(), 0);  // moving the focus presses nothing

  // Enter presses the focused button, with the click a finger's tap makes: PRIVACY opens its
  // page; then TEST LEVEL loads level 31.
  Press(Key::Enter);
  EXPECT_EQ(Clicks(), 1);
  EXPECT_EQ(platform->opened.size(), 1u);
  Press(Key::Down);
  Press(Key::Left);
  Press(Key::Enter);
  EXPECT_EQ(Clicks(), 2);
  EXPECT_EQ(Scene(), "31");
}

TEST_F(InterfaceKeys, TheHighlightShowsOnceAKeyIsUsedAndHidesAtATouch) {
  Open("Entry");
  Frame();
  EXPECT_FALSE(Shown("Canvas/Focus"));  // no key yet
  TouchAt({100, 100});                  // beside every button
  EXPECT_FALSE(Shown("Canvas/Focus"));
  // The first key shows the focus and does nothing else; the next one moves it.
  Press(Key::Down);
  EXPECT_TRUE(Shown("Canvas/Focus"));
  EXPECT_EQ(FocusedName("Canvas"), "PlayButton");
  Press(Key::Down);
  EXPECT_EQ(FocusedName("Canvas"), "ConsentButton");
  // A touch or click puts it away, and the focus stays where it was: Enter shows it on CONSENT,
  // and the next Enter presses CONSENT.
  TouchAt({100, 100});
  EXPECT_FALSE(Shown("Canvas/Focus"));
  EXPECT_EQ(FocusedName("Canvas"), "ConsentButton");
  Press(Key::Enter);
  EXPECT_TRUE(Shown("Canvas/Focus"));
  EXPECT_FALSE(Shown("Canvas/GdprPanel"));
  EXPECT_EQ(Clicks(), 0);
  Press(Key::Enter);
  EXPECT_TRUE(Shown("Canvas/GdprPanel"));
  EXPECT_TRUE(Shown("Canvas/GdprPanel/Dialog/Focus"));
  // Closed by a touch on NO and opened again by a touch: the question shows no focus.
  Tap("Canvas/GdprPanel/Dialog/NoButton");
  EXPECT_FALSE(Shown("Canvas/GdprPanel"));
  Tap("Canvas/ConsentButton");
  EXPECT_TRUE(Shown("Canvas/GdprPanel"));
  EXPECT_FALSE(Shown("Canvas/GdprPanel/Dialog/Focus"));
  // F11 works the window, not the menu.
  Press(Key::F11);
  EXPECT_FALSE(Shown("Canvas/GdprPanel/Dialog/Focus"));
  // Enter, Space or Escape on the question while its focus is hidden answers nothing and leaves
  // it open: each only shows where the focus stands. Once shown, Enter answers YES.
  for (const Key key : {Key::Enter, Key::Space, Key::Escape}) {
    TouchAt({100, 100});
    store.SetInt("adNo", 1);
    Press(key);
    EXPECT_TRUE(Shown("Canvas/GdprPanel")) << engine::input::KeyName(key);
    EXPECT_TRUE(Shown("Canvas/GdprPanel/Dialog/Focus")) << engine::input::KeyName(key);
    EXPECT_EQ(store.GetInt("adNo"), 1) << engine::input::KeyName(key);
  }
  Press(Key::Enter);
  EXPECT_FALSE(Shown("Canvas/GdprPanel"));
  EXPECT_EQ(store.GetInt("adNo"), 0);
}

TEST_F(InterfaceKeys, NoAnswerLiesWhereTheButtonThatAskedWas) {
  // A second tap anywhere CONSENT takes a touch, as in a double tap, lands on the question's
  // shade, never on an answer.
  Open("Entry");
  Frame();
  const Rect consent = engine::ui::TouchRect(world(), Find("Canvas/ConsentButton"));
  Tap("Canvas/ConsentButton");
  ASSERT_TRUE(Shown("Canvas/GdprPanel"));
  for (const char* answer : {"YesButton", "NoButton"}) {
    const Rect r =
        engine::ui::TouchRect(world(), Find(std::string("Canvas/GdprPanel/Dialog/") + answer));
    const bool overlap = r.x < consent.x + consent.w && consent.x < r.x + r.w &&
                         r.y < consent.y + consent.h && consent.y < r.y + r.h;
    EXPECT_FALSE(overlap) << answer;
  }
  Tap("Canvas/ConsentButton");
  EXPECT_TRUE(Shown("Canvas/GdprPanel"));
  EXPECT_FALSE(store.HasKey("adNo"));
}

TEST_F(InterfaceKeys, AGameWorkedByKeysShowsTheFocusOfTheNextSceneAtOnce) {
  // PLAY pressed by Enter or by a touch; in level 1 the window loses its focus, which opens the
  // pause panel with no key pressed there.
  for (const bool byKeys : {true, false}) {
    PlayFromTheMenu(byKeys);
    ASSERT_EQ(Scene(), "1");
    Frames(30);
    input.focusLost = true;
    Frame();
    input.focusLost = false;
    Frame();
    ASSERT_TRUE(Only<game::CanvasManager>().paused);
    EXPECT_EQ(Shown("Canvas/PausePanel/Focus"), byKeys) << (byKeys ? "by keys" : "by touch");
    EXPECT_EQ(FocusedName("Canvas/PausePanel"), "ResumeButton");
  }
}

TEST_F(InterfaceKeys, TheTouchButtonsHideOnceAKeyIsUsedAndComeBackAtTheFirstTouch) {
  const char* touchButtons[] = {"LeftButton", "RightButton", "JumpButton", "HitButton"};
  auto shownButtons = [&] {
    int n = 0;
    for (const char* b : touchButtons)
      n += Get<engine::ui::Image>(std::string("Canvas/") + b + "/Picture").enabled;
    return n;
  };
  auto pauseShown = [&] { return Get<engine::ui::Image>("Canvas/PauseButton").enabled; };
  auto drawnPictures = [&] {
    int n = 0;
    for (const auto& d : engine::render::BuildDrawList(world(), *sprites, 0).ui)
      n += d.image && d.image->name.rfind("Button", 0) == 0;
    return n;
  };
  Open("1");
  Frame();
  EXPECT_EQ(shownButtons(), 4);
  EXPECT_EQ(drawnPictures(), 5);  // the four and pause
  Press(Key::Right);
  EXPECT_EQ(shownButtons(), 0);
  EXPECT_TRUE(pauseShown());
  EXPECT_EQ(drawnPictures(), 1);
  // The first touch, on the hidden left button, brings them back and walks the climber left.
  auto& hud = Only<game::CanvasManager>();
  const Rect left = CanvasRect("Canvas/LeftButton");
  input.touches.push_back(
      {0, {left.x + left.w / 2, left.y + left.h / 2}, engine::input::Phase::Began});
  Frame();
  EXPECT_EQ(shownButtons(), 4);
  EXPECT_EQ(hud.direction, -1);
  input.touches.push_back(
      {0, {left.x + left.w / 2, left.y + left.h / 2}, engine::input::Phase::Ended});
  Frame();
  EXPECT_EQ(hud.direction, 0);
  // A level started by keys shows none from its first frame; one started by touch shows them.
  for (const bool byKeys : {true, false}) {
    PlayFromTheMenu(byKeys);
    ASSERT_EQ(Scene(), "1");
    Frame();
    EXPECT_EQ(shownButtons(), byKeys ? 0 : 4) << (byKeys ? "by keys" : "by touch");
    EXPECT_TRUE(pauseShown());
  }
}

TEST_F(InterfaceKeys, MirroredButtonsTieTheSameWayInAWindowOfAnyWidth) {
  // CONSENT and PRIVACY lie equally far below PLAY; the first listed wins, whatever rounding the
  // canvas of an odd window width brings to their places.
  for (const engine::Vec2 output : {engine::Vec2{1920, 1080}, engine::Vec2{1068, 601},
                                    engine::Vec2{1067, 600}, engine::Vec2{1365, 768}}) {
    display.outputSize = output;
    Open("Entry");
    Frame();
    TouchAt({100, 100});  // beside every button: the focus is hidden
    Press(Key::Down);     // and shown again
    Press(Key::Down);
    EXPECT_EQ(FocusedName("Canvas"), "ConsentButton") << output.x << "x" << output.y;
  }
}

TEST_F(InterfaceKeys, PAndEscapePauseAndResumeAndTheSpaceThatResumesNeverJumps) {
  Open("1");
  Frames(30);  // the climber has landed
  auto& hud = Only<game::CanvasManager>();
  auto& body = Get<engine::physics::RigidBody>("Climber");

  Press(Key::P);
  EXPECT_TRUE(hud.paused);
  EXPECT_EQ(FocusedName("Canvas/PausePanel"), "ResumeButton");
  // Space presses RESUME; the climber standing on its floor hears nothing of it.
  Press(Key::Space);
  EXPECT_FALSE(hud.paused);
  Frames(3);
  EXPECT_LE(body.velocity().y, 0.0f);
  EXPECT_FALSE(game::Player::levelCleared);

  // Escape does the same; the panel shown again starts on RESUME, wherever its focus was left.
  Press(Key::Escape);
  EXPECT_TRUE(hud.paused);
  Press(Key::Right);
  EXPECT_EQ(FocusedName("Canvas/PausePanel"), "SoundButton");
  Press(Key::Escape);
  EXPECT_FALSE(hud.paused);
  Press(Key::P);
  EXPECT_EQ(FocusedName("Canvas/PausePanel"), "ResumeButton");
  Press(Key::P);
  EXPECT_FALSE(hud.paused);

  // On the last try the pause is refused, by key as by the button.
  game::Player::life = 0;
  Press(Key::P);
  EXPECT_FALSE(hud.paused);
  EXPECT_EQ(time().timeScale(), 1.0f);
}

}  // namespace
}  // namespace leveltest
