#include "engine/sdl/SdlInput.h"

#include <SDL.h>

#include <optional>
#include <utility>

#include "engine/core/Display.h"

namespace engine::sdl {
namespace {

using input::Key;

// The mouse is one more pointer; SDL finger ids are never negative in practice.
constexpr int64_t kMousePointer = -1;
// A stick counts as pushed past 35% of its travel: raw axes are -1, 0 or +1.
constexpr int kStickDeadZone = 32767 * 35 / 100;

// W, A, S and D walk and climb by where they sit under the left hand, whatever the layout prints
// on them (Z, Q, S and D on a French keyboard); the other keys by what they say.
std::optional<Key> LetterAt(SDL_Scancode place) {
  switch (place) {
    case SDL_SCANCODE_A:
      return Key::A;
    case SDL_SCANCODE_D:
      return Key::D;
    case SDL_SCANCODE_W:
      return Key::W;
    case SDL_SCANCODE_S:
      return Key::S;
    default:
      return std::nullopt;
  }
}

std::optional<Key> KeyOf(const SDL_Keysym& k) {
  if (std::optional<Key> letter = LetterAt(k.scancode)) return letter;
  const bool placeKnown = k.scancode != SDL_SCANCODE_UNKNOWN;
  switch (k.sym) {
    // An event that does not say where its key sits: the letters by what they say.
    case SDLK_a:
      return placeKnown ? std::nullopt : std::optional<Key>(Key::A);
    case SDLK_d:
      return placeKnown ? std::nullopt : std::optional<Key>(Key::D);
    case SDLK_w:
      return placeKnown ? std::nullopt : std::optional<Key>(Key::W);
    case SDLK_s:
      return placeKnown ? std::nullopt : std::optional<Key>(Key::S);
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_f:
      return Key::F;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return Key::Escape;
    case SDLK_F11:
      return Key::F11;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Enter;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_p:
      return Key::P;
    default:
      return std::nullopt;
  }
}

// Gamepad buttons that stand for keys: A jumps (and presses the focused button), X or B swings
// the hammer, Back is the back key, Start pauses as P does, the d-pad moves the focus as the
// arrows do.
std::optional<Key> KeyOfButton(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return Key::Space;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_X:
      return Key::F;
    case SDL_CONTROLLER_BUTTON_BACK:
      return Key::Escape;
    case SDL_CONTROLLER_BUTTON_START:
      return Key::P;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return Key::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return Key::Right;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return Key::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return Key::Down;
    default:
      return std::nullopt;
  }
}

int Digital(int raw) {
  return raw > kStickDeadZone ? 1 : raw < -kStickDeadZone ? -1 : 0;
}
int Sign(int v) {
  return v > 0 ? 1 : v < 0 ? -1 : 0;
}
bool Held(const std::bitset<input::kKeyCount>& keys, Key key) {
  return keys.test(static_cast<size_t>(key));
}

}  // namespace

SdlInput::SdlInput(CanvasMapper toCanvas) : toCanvas_(std::move(toCanvas)) {
  if (SDL_InitSubSystem(SDL_INIT_EVENTS) == 0)
    initedEvents_ = true;
  else
    SDL_Log("Input events are off: %s", SDL_GetError());
}

void SdlInput::StartPads() {
  if (padsStarted_) return;
  padsStarted_ = true;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
    initedPads_ = true;
  else
    SDL_Log("Gamepads are off: %s", SDL_GetError());
}

SdlInput::~SdlInput() {
  for (auto& entry : pads_)
    if (entry.second.controller) SDL_GameControllerClose(entry.second.controller);
  if (initedPads_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  if (initedEvents_) SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

int SdlInput::GamepadCount() const {
  int count = 0;
  for (const auto& entry : pads_) count += entry.second.controller != nullptr;
  return count;
}

const input::InputState& SdlInput::Poll() {
  input::InputState next;
  state_ = std::move(next);
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (observer_) observer_(event);
    Handle(event);
  }
  FinishFrame();
  return state_;
}

void SdlInput::Press(Key key) {
  state_.SetKeyDown(key);
  if (key == Key::F11) state_.toggleFullscreen = true;
}

void SdlInput::PressOnPad(Key key) {
  Press(key);
  state_.padPressed = true;
}

void SdlInput::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      state_.quitRequested = true;
      break;
    // Going away undoes a return earlier in the same frame: what counts is where the game is
    // at the frame's end. An app sent to the background comes back by its own event only: a
    // page held upright under its note, or made visible again while still upright, has the
    // window's focus (SDL gives a new window the focus) and stays away.
    case SDL_APP_WILLENTERBACKGROUND:
      state_.willEnterBackground = true;
      state_.focusGained = state_.didEnterForeground = false;
      inBackground_ = true;
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      state_.didEnterForeground = true;
      inBackground_ = false;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        state_.focusLost = true;
        state_.focusGained = false;
        keyboardHeld_.reset();  // the key-up events go to whoever has the focus now
      } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && !inBackground_) {
        state_.focusGained = true;
      }
      break;

    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      std::optional<Key> key = KeyOf(e.key.keysym);
      if (!key) break;
      bool down = e.type == SDL_KEYDOWN;
      keyboardHeld_.set(static_cast<size_t>(*key), down);
      if (!down || e.key.repeat) break;
      Press(*key);
      if (*key == Key::Enter && (e.key.keysym.mod & KMOD_ALT)) state_.toggleFullscreen = true;
      break;
    }

    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Touches arrive as finger events of their own; SDL's mouse copies of them are dropped.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      if (e.type == SDL_MOUSEBUTTONDOWN)
        PointerDown(kMousePointer, toCanvas_({float(e.button.x), float(e.button.y)}));
      else
        PointerUp(kMousePointer, toCanvas_({float(e.button.x), float(e.button.y)}));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      if (pointers_.count(kMousePointer))
        PointerMove(kMousePointer, toCanvas_({float(e.motion.x), float(e.motion.y)}));
      break;

    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // the mouse's copies of itself
      Vec2 at = FingerToCanvas(e.tfinger.windowID, e.tfinger.x, e.tfinger.y);
      int64_t id = e.tfinger.fingerId;
      if (e.type == SDL_FINGERDOWN)
        PointerDown(id, at);
      else if (e.type == SDL_FINGERMOTION)
        PointerMove(id, at);
      else
        PointerUp(id, at);
      break;
    }

    case SDL_CONTROLLERDEVICEADDED:
      PadAdded(e.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      PadRemoved(e.cdevice.which);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      if (e.cbutton.button >= 32) break;
      bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
      pads_[e.cbutton.which].buttons.set(e.cbutton.button, down);
      std::optional<Key> key = KeyOfButton(e.cbutton.button);
      if (key && down) PressOnPad(*key);
      break;
    }
    case SDL_CONTROLLERAXISMOTION: {
      // A stick pushed past its dead zone also reads as one press of that arrow, so it moves the
      // focus of a menu one step as the d-pad does.
      Pad& pad = pads_[e.caxis.which];
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
        const int x = Digital(e.caxis.value);
        if (x != 0 && x != pad.stickX) PressOnPad(x > 0 ? Key::Right : Key::Left);
        pad.stickX = x;
      }
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
        const int y = -Digital(e.caxis.value);
        if (y != 0 && y != pad.stickY) PressOnPad(y > 0 ? Key::Up : Key::Down);
        pad.stickY = y;
      }
      break;
    }
    default:
      break;
  }
}

Vec2 SdlInput::FingerToCanvas(uint32_t windowId, float x, float y) const {
  SDL_Window* window = windowId ? SDL_GetWindowFromID(windowId) : nullptr;
  if (!window) window = SDL_GetMouseFocus();
  if (!window) window = SDL_GetKeyboardFocus();
  int w = 0, h = 0;
  if (window) SDL_GetWindowSize(window, &w, &h);
  // Finger positions are fractions of the window; with no window to measure, of the canvas of a
  // 16:9 screen, the only shape known without one.
  if (w <= 0 || h <= 0) {
    const Vec2 canvas = Display{}.CanvasSize();
    return {x * canvas.x, (1 - y) * canvas.y};
  }
  return toCanvas_({x * float(w), y * float(h)});
}

void SdlInput::PointerDown(int64_t pointer, Vec2 at) {
  if (pointers_.count(pointer)) PointerUp(pointer, at);  // a lost up event
  int finger = 0;
  for (bool taken = true; taken;) {
    taken = false;
    for (const auto& entry : pointers_)
      if (entry.second == finger) taken = true;
    if (taken) ++finger;
  }
  pointers_[pointer] = finger;
  state_.touches.push_back({finger, at, input::Phase::Began});
}

void SdlInput::PointerMove(int64_t pointer, Vec2 at) {
  auto it = pointers_.find(pointer);
  if (it == pointers_.end()) return;
  // Several moves of one finger in a frame read as one, at the last place.
  for (auto t = state_.touches.rbegin(); t != state_.touches.rend(); ++t) {
    if (t->finger != it->second) continue;
    if (t->phase == input::Phase::Moved) {
      t->canvasPos = at;
      return;
    }
    break;
  }
  state_.touches.push_back({it->second, at, input::Phase::Moved});
}

void SdlInput::PointerUp(int64_t pointer, Vec2 at) {
  auto it = pointers_.find(pointer);
  if (it == pointers_.end()) return;
  state_.touches.push_back({it->second, at, input::Phase::Ended});
  pointers_.erase(it);
}

void SdlInput::PadAdded(int deviceIndex) {
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (!controller) {
    SDL_Log("Gamepad %d could not be opened: %s", deviceIndex, SDL_GetError());
    return;
  }
  int32_t id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  Pad& pad = pads_[id];
  if (pad.controller)
    SDL_GameControllerClose(controller);  // already open; SDL counts each open
  else
    pad.controller = controller;
}

void SdlInput::PadRemoved(int32_t instanceId) {
  auto it = pads_.find(instanceId);
  if (it == pads_.end()) return;
  if (it->second.controller) SDL_GameControllerClose(it->second.controller);
  pads_.erase(it);
}

void SdlInput::FinishFrame() {
  state_.keysHeld = keyboardHeld_;
  int h = int(Held(keyboardHeld_, Key::Right) || Held(keyboardHeld_, Key::D)) -
          int(Held(keyboardHeld_, Key::Left) || Held(keyboardHeld_, Key::A));
  int v = int(Held(keyboardHeld_, Key::Up) || Held(keyboardHeld_, Key::W)) -
          int(Held(keyboardHeld_, Key::Down) || Held(keyboardHeld_, Key::S));
  for (const auto& entry : pads_) {
    const Pad& pad = entry.second;
    for (int b = 0; b < 32; ++b)
      if (pad.buttons.test(static_cast<size_t>(b)))
        if (std::optional<Key> key = KeyOfButton(b)) state_.SetKeyHeld(*key);
    int padH = int(pad.buttons.test(SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) -
               int(pad.buttons.test(SDL_CONTROLLER_BUTTON_DPAD_LEFT));
    int padV = int(pad.buttons.test(SDL_CONTROLLER_BUTTON_DPAD_UP)) -
               int(pad.buttons.test(SDL_CONTROLLER_BUTTON_DPAD_DOWN));
    h += padH != 0 ? padH : pad.stickX;
    v += padV != 0 ? padV : pad.stickY;
  }
  state_.horizontal = float(Sign(h));
  state_.vertical = float(Sign(v));
}

}  // namespace engine::sdl
