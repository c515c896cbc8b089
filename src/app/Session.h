#pragma once
// One run of the game: its services, its engine and its frame loop, in a window or headless.
#include <functional>
#include <string>

#include "app/Options.h"

namespace engine {
class Engine;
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
  std::function<void(const FrameCost&, engine::Engine&)> frame;
};

// Both return the exit status. Throw std::exception (a scene fault among them) on failure.
int RunHeadless(const Options& o, const std::string& dataDir, HeadlessProbe* probe = nullptr);
int RunWindow(const Options& o, const std::string& dataDir);

}  // namespace app
