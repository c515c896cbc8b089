#pragma once
// One run of the game: its services, its engine and its frame loop, in a window or headless.
#include <functional>
#include <string>

#include "app/Options.h"

namespace app {

// Lets a benchmark watch a headless run: what each frame cost, in CPU seconds.
struct HeadlessProbe {
  bool drawEveryFrame = false;  // draw (off screen) on every frame, not only for a screenshot
  std::function<void(double physics, double behaviours, double drawing)> frame;
};

// Both return the exit status. Throw std::exception (a scene fault among them) on failure.
int RunHeadless(const Options& o, const std::string& dataDir, HeadlessProbe* probe = nullptr);
int RunWindow(const Options& o, const std::string& dataDir);

}  // namespace app
