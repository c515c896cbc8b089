#pragma once
// One run of the game: its services, its engine and its frame loop, in a window or headless.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/Options.h"

namespace engine {
class Engine;
namespace input {
class InputState;
}
}  // namespace engine

namespace game {
struct GameData;
}

namespace app {

// What one headless frame cost, in seconds of the thread's CPU time.
struct FrameCost {
  double physics = 0;     // the physics steps with their contact handlers
  double behaviours = 0;  // the rest of the frame loop
  double drawing = 0;     // off screen; 0 when the frame was not drawn
  int physicsSteps = 0;   // steps taken in this frame
};

// Lets a benchmark watch a headless run: what each frame cost, and the engine after it.
struct HeadlessProbe {
  bool drawEveryFrame = false;  // draw (off screen) on every frame, not only for a screenshot
  int drawWidth = 1920, drawHeight = 1080;  // the off-screen image drawn every frame
  std::function<void(const FrameCost&, engine::Engine&)> frame;
};

// Lets a benchmark watch a window run start: called as each stage of the start-up is reached
// ("services", "video", "window", "scene", "first frame" once the menu's first frame has been
// presented, then "pads and sound" once the gamepads and the sound device have started).
struct WindowProbe {
  std::function<void(const char* stage)> reached;
  std::string renderer;  // SDL's name of the window's renderer, once the window is open
};

// Both return the exit status. Throw std::exception (a scene fault among them) on failure.
int RunHeadless(const Options& o, const std::string& dataDir, HeadlessProbe* probe = nullptr);
int RunWindow(const Options& o, const std::string& dataDir, WindowProbe* probe = nullptr);

// Headless runs of one scene played in process, one after another and frame by frame, over
// services loaded once: each Begin() starts a run as `--headless --seed N` does from a fresh data
// directory (a fresh engine and advertising service, the seed's generator, the process-wide values
// as at start, and no save but the one given), and each Frame() is that run's frame. The solver
// plays candidates so, and tests play recordings.
class HeadlessRuns {
 public:
  // Of the options, the scene (with its start floor), the assets folder and the advertising
  // items count.
  HeadlessRuns(const Options& o, const std::string& dataDir);
  ~HeadlessRuns();
  HeadlessRuns(const HeadlessRuns&) = delete;
  HeadlessRuns& operator=(const HeadlessRuns&) = delete;

  void SetLogToStderr(bool on);
  void Begin(uint64_t seed, const game::GameData* save = nullptr);
  void Frame(const engine::input::InputState& input);
  engine::Engine& engine();
  // An advertisement is on screen (and holds the game until it is closed).
  bool AdOnScreen() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace app
