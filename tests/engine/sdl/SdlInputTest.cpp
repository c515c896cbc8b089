#include "engine/sdl/SdlInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace engine::sdl {
namespace {

using input::Key;
using input::Phase;
using input::Touch;

// Window pixels of a 960 x 540 window onto the 1920 x 1080 canvas, y flipped.
Vec2 TwiceFlipped(Vec2 p) {
  // SDL counts y down from the top and the canvas counts it up from the bottom: window (100, 40)
  // becomes (200, (540 - 40) * 2) = (200, 1000).
  return {p.x * 2, (540 - p.y) * 2};
}

struct SdlInputTest : ::testing::Test {
  // The last argument 0 keeps an SDL_VIDEODRIVER that is already set in the environment.
  static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "dummy", 0); }

  SdlInput input{TwiceFlipped};

  void SetUp() override {
    // Comes before the Poll, so that events queued by starting the pads are drained too.
    input.StartPads();
    input.Poll();  // whatever SDL queued by itself
  }
  // SDL_PushEvent copies the event, so callers may change theirs and push it again. It returns 1
  // when queued, 0 when filtered out and a negative number on error. A failed ASSERT leaves only
  // this function; the calling test runs on.
  static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  // A key as a US keyboard has it, unless `place` says where it sits.
  static void Keyboard(Uint32 type, SDL_Keycode sym, Uint16 mod = 0, Uint8 repeat = 0,
                       SDL_Scancode place = SDL_SCANCODE_UNKNOWN) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = place != SDL_SCANCODE_UNKNOWN ? place : SDL_GetScancodeFromKey(sym);
    e.key.keysym.mod = mod;
    Push(e);
  }
  // Only the type tells down from up here: cbutton.state stays 0 from the zeroed event.
  static void Button(Uint32 type, Uint8 button, SDL_JoystickID pad = 42) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.which = pad;
    e.cbutton.button = button;
    Push(e);
  }
  // The value is SDL's raw range, -32768 to 32767, with y positive downwards.
  static void Stick(Uint8 axis, Sint16 value, SDL_JoystickID pad = 42) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = pad;
    e.caxis.axis = axis;
    e.caxis.value = value;
    Push(e);
  }
  // Motion and button events use different members of the SDL_Event union. motion.state stays 0,
  // so whether the button is held can only be known from the button events before it.
  static void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.which = which;
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.which = which;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    Push(e);
  }
  // SDL gives finger positions as fractions from 0 to 1, y downwards; window 0 means the touch
  // belongs to no window.
  static void Finger(Uint32 type, SDL_FingerID id, float x, float y, Uint32 window = 0) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.windowID = window;
    Push(e);
  }
};

TEST_F(SdlInputTest, KeyGoesDownOnlyOnItsFrameAndStaysHeldUntilUp) {
  Keyboard(SDL_KEYDOWN, SDLK_SPACE);
  const auto& first = input.Poll();
  EXPECT_TRUE(first.KeyDown(Key::Space));
  EXPECT_TRUE(first.KeyHeld(Key::Space));
  EXPECT_FALSE(first.padPressed);
  Keyboard(SDL_KEYDOWN, SDLK_SPACE, 0, 1);  // the key repeating while held
  const auto& second = input.Poll();
  EXPECT_FALSE(second.KeyDown(Key::Space));
  EXPECT_TRUE(second.KeyHeld(Key::Space));
  Keyboard(SDL_KEYUP, SDLK_SPACE);
  EXPECT_FALSE(input.Poll().KeyHeld(Key::Space));

  // Down and up within one frame still counts as going down.
  Keyboard(SDL_KEYDOWN, SDLK_f);
  Keyboard(SDL_KEYUP, SDLK_f);
  const auto& tap = input.Poll();
  EXPECT_TRUE(tap.KeyDown(Key::F));
  EXPECT_FALSE(tap.KeyHeld(Key::F));
}

TEST_F(SdlInputTest, ArrowsAndLettersMakeTheAxesAndOppositesCancel) {
  Keyboard(SDL_KEYDOWN, SDLK_LEFT);
  EXPECT_EQ(input.Poll().Axis("Horizontal"), -1.0f);
  Keyboard(SDL_KEYDOWN, SDLK_d);
  EXPECT_EQ(input.Poll().Axis("Horizontal"), 0.0f);
  // D is still held, so the sum goes from -1 + 1 = 0 to 1.
  Keyboard(SDL_KEYUP, SDLK_LEFT);
  EXPECT_EQ(input.Poll().Axis("Horizontal"), 1.0f);
  Keyboard(SDL_KEYUP, SDLK_d);
  Keyboard(SDL_KEYDOWN, SDLK_w);
  const auto& up = input.Poll();
  EXPECT_EQ(up.Axis("Horizontal"), 0.0f);
  EXPECT_EQ(up.Axis("Vertical"), 1.0f);
  // W is still held from the frame before, so up and down cancel.
  Keyboard(SDL_KEYDOWN, SDLK_DOWN);
  EXPECT_EQ(input.Poll().Axis("Vertical"), 0.0f);
}

TEST_F(SdlInputTest, WASDGoByWhereTheKeysSitAndTheRestByWhatTheySay) {
  // A French keyboard: Q sits where A does, Z where W does, and A where Q does.
  Keyboard(SDL_KEYDOWN, SDLK_q, 0, 0, SDL_SCANCODE_A);
  EXPECT_EQ(input.Poll().Axis("Horizontal"), -1.0f);
  // Each key is released before the next one; otherwise this -1 would still show in the zero
  // checks below.
  Keyboard(SDL_KEYUP, SDLK_q, 0, 0, SDL_SCANCODE_A);
  Keyboard(SDL_KEYDOWN, SDLK_z, 0, 0, SDL_SCANCODE_W);
  EXPECT_EQ(input.Poll().Axis("Vertical"), 1.0f);
  Keyboard(SDL_KEYUP, SDLK_z, 0, 0, SDL_SCANCODE_W);
  Keyboard(SDL_KEYDOWN, SDLK_a, 0, 0, SDL_SCANCODE_Q);
  const auto& frame = input.Poll();
  EXPECT_EQ(frame.Axis("Horizontal"), 0.0f);
  EXPECT_EQ(frame.Axis("Vertical"), 0.0f);
  // P pauses by what it says, wherever it sits (on some layouts where another letter is).
  Keyboard(SDL_KEYDOWN, SDLK_p, 0, 0, SDL_SCANCODE_R);
  EXPECT_TRUE(input.Poll().KeyDown(Key::P));
}

TEST_F(SdlInputTest, FullscreenToggleFromF11OrAltEnterOnly) {
  Keyboard(SDL_KEYDOWN, SDLK_F11);
  EXPECT_TRUE(input.Poll().toggleFullscreen);
  // F11 was never released, so this frame also shows that the toggle lasts one frame and does not
  // follow the held key.
  Keyboard(SDL_KEYDOWN, SDLK_RETURN);
  const auto& enter = input.Poll();
  EXPECT_TRUE(enter.KeyDown(Key::Enter));
  EXPECT_FALSE(enter.toggleFullscreen);
  Keyboard(SDL_KEYUP, SDLK_RETURN);
  // Alt is told by the event's own modifier bits; no Alt key event is pushed.
  Keyboard(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT);
  EXPECT_TRUE(input.Poll().toggleFullscreen);
}

TEST_F(SdlInputTest, GamepadButtonsActAsKeysAndStickHasADeadZone) {
  Button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A);
  Button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_X);
  const auto& pressed = input.Poll();
  EXPECT_TRUE(pressed.KeyDown(Key::Space));
  EXPECT_TRUE(pressed.KeyDown(Key::F));
  EXPECT_TRUE(pressed.padPressed);  // so the signs can show the pad's buttons
  const auto& held = input.Poll();
  EXPECT_FALSE(held.KeyDown(Key::Space));
  EXPECT_FALSE(held.padPressed);
  EXPECT_TRUE(held.KeyHeld(Key::Space));
  Button(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A);
  Button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B);
  const auto& hammer = input.Poll();
  EXPECT_FALSE(hammer.KeyHeld(Key::Space));
  EXPECT_TRUE(hammer.KeyDown(Key::F));

  Stick(SDL_CONTROLLER_AXIS_LEFTX, 5000);  // a resting stick drifts a little
  EXPECT_EQ(input.Poll().Axis("Horizontal"), 0.0f);
  Stick(SDL_CONTROLLER_AXIS_LEFTX, -30000);
  Stick(SDL_CONTROLLER_AXIS_LEFTY, -30000);  // pushed away from the player: up
  const auto& stick = input.Poll();
  EXPECT_EQ(stick.Axis("Horizontal"), -1.0f);
  EXPECT_EQ(stick.Axis("Vertical"), 1.0f);
  EXPECT_TRUE(stick.KeyDown(Key::Left));  // and the stick's push is one press of that arrow
  EXPECT_TRUE(stick.KeyDown(Key::Up));
  EXPECT_TRUE(stick.padPressed);
  Stick(SDL_CONTROLLER_AXIS_LEFTX, -31000);  // still pushed: no second press
  EXPECT_FALSE(input.Poll().KeyDown(Key::Left));
  // The d-pad wins over the stick on the same pad, and its presses are the arrows' too.
  Button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  const auto& pad = input.Poll();
  EXPECT_EQ(pad.Axis("Horizontal"), 1.0f);
  EXPECT_TRUE(pad.KeyDown(Key::Right));
}

TEST_F(SdlInputTest, PauseAndBackArriveAsPAndEscapeFromEveryDevice) {
  struct Case {
    const char* what;
    bool pad;
    // An SDL keycode or a controller button number, depending on pad.
    int code;
    Key key;
  } cases[] = {
      {"P", false, SDLK_p, Key::P},
      {"Escape", false, SDLK_ESCAPE, Key::Escape},
      {"the phone's back key", false, SDLK_AC_BACK, Key::Escape},
      {"Start", true, SDL_CONTROLLER_BUTTON_START, Key::P},
      {"Back", true, SDL_CONTROLLER_BUTTON_BACK, Key::Escape},
  };
  for (const Case& c : cases) {
    if (c.pad)
      Button(SDL_CONTROLLERBUTTONDOWN, static_cast<Uint8>(c.code));
    else
      Keyboard(SDL_KEYDOWN, c.code);
    EXPECT_TRUE(input.Poll().KeyDown(c.key)) << c.what;
    if (c.pad)
      Button(SDL_CONTROLLERBUTTONUP, static_cast<Uint8>(c.code));
    else
      Keyboard(SDL_KEYUP, c.code);
    // Takes in the release, so a later case with the same Key starts with it up.
    input.Poll();
  }
}

TEST_F(SdlInputTest, MouseIsAFingerOnTheCanvas) {
  Mouse(SDL_MOUSEMOTION, 10, 10);  // no button held: no touch
  Mouse(SDL_MOUSEBUTTONDOWN, 100, 40);
  EXPECT_EQ(input.Poll().touches, (std::vector<Touch>{{0, {200, 1000}, Phase::Began}}));
  Mouse(SDL_MOUSEMOTION, 110, 40);
  // Two motions in one frame make one Moved touch at the last place: 120 * 2 = 240.
  Mouse(SDL_MOUSEMOTION, 120, 40);
  EXPECT_EQ(input.Poll().touches, (std::vector<Touch>{{0, {240, 1000}, Phase::Moved}}));
  Mouse(SDL_MOUSEBUTTONUP, 130, 40);
  // Motion after the release is ignored: the touch ends at 130 * 2 = 260, not at 280.
  Mouse(SDL_MOUSEMOTION, 140, 40);
  EXPECT_EQ(input.Poll().touches, (std::vector<Touch>{{0, {260, 1000}, Phase::Ended}}));
  // SDL's mouse copies of touches are left out.
  Mouse(SDL_MOUSEBUTTONDOWN, 100, 40, SDL_TOUCH_MOUSEID);
  EXPECT_TRUE(input.Poll().touches.empty());
}

TEST_F(SdlInputTest, FingersGetTheLowestFreeNumbers) {
  // x is 0.5 * 1920 = 960 and y is (1 - 0.25) * 1080 = 810.
  Finger(SDL_FINGERDOWN, 9001, 0.5f, 0.25f);
  Finger(SDL_FINGERDOWN, 9002, 0.0f, 1.0f);
  // With no window the fractions fall on the canvas directly.
  EXPECT_EQ(input.Poll().touches,
            (std::vector<Touch>{{0, {960, 810}, Phase::Began}, {1, {0, 0}, Phase::Began}}));
  Finger(SDL_FINGERUP, 9001, 0.5f, 0.25f);
  // The lifted finger's number is free at once, so 0 appears twice in this frame, Ended before
  // Began. Finger 9002 keeps number 1 and, not having moved, gives no entry.
  Finger(SDL_FINGERDOWN, 9003, 1.0f, 0.0f);
  EXPECT_EQ(input.Poll().touches,
            (std::vector<Touch>{{0, {960, 810}, Phase::Ended}, {0, {1920, 1080}, Phase::Began}}));
}

TEST_F(SdlInputTest, FingerOnAWindowGoesThroughTheCanvasMapping) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Window* window = SDL_CreateWindow("t", 0, 0, 960, 540, SDL_WINDOW_HIDDEN);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  // Drains the events that creating the window queued.
  input.Poll();
  // The middle of the 960 x 540 window is pixel (480, 270), which TwiceFlipped turns into (960,
  // 540). The window has to exist until the Poll, as its size is needed to turn fractions into
  // pixels.
  Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f, SDL_GetWindowID(window));
  auto touches = input.Poll().touches;
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  EXPECT_EQ(touches, (std::vector<Touch>{{0, {960, 540}, Phase::Began}}));
}

TEST_F(SdlInputTest, AppAndWindowEventsAreFlagsOfTheirFrame) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Push(e);
  e.type = SDL_APP_WILLENTERBACKGROUND;
  Push(e);
  // Queued after the first focus loss, so it is the second one that has to let this key go.
  Keyboard(SDL_KEYDOWN, SDLK_RIGHT);
  const auto& away = input.Poll();
  EXPECT_TRUE(away.focusLost);
  EXPECT_TRUE(away.willEnterBackground);
  EXPECT_FALSE(away.quitRequested);

  e = {};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Push(e);
  e.type = SDL_QUIT;
  Push(e);
  const auto& lost = input.Poll();
  // Keys held when the focus went are let go: their up events go elsewhere.
  EXPECT_EQ(lost.Axis("Horizontal"), 0.0f);
  EXPECT_TRUE(lost.quitRequested);

  std::vector<Uint32> seen;
  // The observer keeps a reference to seen, so nothing may be polled once seen is out of scope.
  // Events taken by earlier Polls do not reach it, which is why just one type is expected.
  input.SetEventObserver([&seen](const SDL_Event& event) { seen.push_back(event.type); });
  e.type = SDL_APP_DIDENTERFOREGROUND;
  Push(e);
  const auto& back = input.Poll();
  EXPECT_EQ(seen, (std::vector<Uint32>{SDL_APP_DIDENTERFOREGROUND}));
  EXPECT_TRUE(back.didEnterForeground);
  EXPECT_FALSE(back.focusLost);
  EXPECT_FALSE(back.quitRequested);
}

// Where the game is at a frame's end is what counts, and an app in the background comes back by
// its own event: in the page, SDL's first focus on its new window came in the frame the page said
// it was held upright, and undid that.
TEST_F(SdlInputTest, AnAppInTheBackgroundComesBackByItsOwnEventOnly) {
  auto window = [](Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
  };
  auto app = [](Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
  };
  struct Flags {
    bool lost, gained, background, foreground;
  };
  struct Case {
    const char* what;
    std::vector<SDL_Event> events;
    Flags want;
  };
  const Case cases[] = {
      {"the focus, then sent away",
       {window(SDL_WINDOWEVENT_FOCUS_GAINED), app(SDL_APP_WILLENTERBACKGROUND)},
       {false, false, true, false}},
      {"the focus lost and found while away",
       {window(SDL_WINDOWEVENT_FOCUS_LOST), window(SDL_WINDOWEVENT_FOCUS_GAINED)},
       {true, false, false, false}},
      {"back, with the focus",
       {app(SDL_APP_DIDENTERFOREGROUND), window(SDL_WINDOWEVENT_FOCUS_GAINED)},
       {false, true, false, true}},
      {"the focus found, then lost",
       {window(SDL_WINDOWEVENT_FOCUS_GAINED), window(SDL_WINDOWEVENT_FOCUS_LOST)},
       {true, false, false, false}},
      {"lost, then found",
       {window(SDL_WINDOWEVENT_FOCUS_LOST), window(SDL_WINDOWEVENT_FOCUS_GAINED)},
       {true, true, false, false}},
  };
  for (const Case& c : cases) {
    for (const SDL_Event& e : c.events) Push(e);
    const auto& frame = input.Poll();
    EXPECT_EQ(frame.focusLost, c.want.lost) << c.what;
    EXPECT_EQ(frame.focusGained, c.want.gained) << c.what;
    EXPECT_EQ(frame.willEnterBackground, c.want.background) << c.what;
    EXPECT_EQ(frame.didEnterForeground, c.want.foreground) << c.what;
  }
}

}  // namespace
}  // namespace engine::sdl
