#pragma once
// The size of what the game is shown on, as the on-screen interface needs it, and how the viewer
// wants it shown. The interface canvas is scaled with the world: 1920 x 1080 units cover the place
// the 16:9 view is drawn in, as large as the output allows, and the canvas reaches on from there
// to the output's edges. So it is 1080 units high on a screen wider than 16:9 and 1920 wide on a
// narrower one, and rectangles anchored to a side of the screen stay at that side on any screen,
// at the world's scale.
#include <algorithm>

#include "engine/core/Math.h"

namespace engine {

struct Display {
  static constexpr float kCanvasWidth = 1920;
  static constexpr float kCanvasHeight = 1080;
  Vec2 outputSize{1920, 1080};  // pixels; the app keeps it up to date
  // The system asks for less motion (a browser's prefers-reduced-motion): no shake.
  bool reducedMotion = false;

  // Output pixels per canvas unit; 0 for an output of no size.
  float CanvasScale() const {
    if (outputSize.x <= 0 || outputSize.y <= 0) return 0;
    return std::min(outputSize.x / kCanvasWidth, outputSize.y / kCanvasHeight);
  }
  Vec2 CanvasSize() const {
    const float scale = CanvasScale();
    if (scale <= 0) return {kCanvasWidth, kCanvasHeight};
    // The side that limits the scale is exactly the canvas's, whatever the division rounds to.
    if (outputSize.y / kCanvasHeight <= outputSize.x / kCanvasWidth)
      return {kCanvasHeight * outputSize.x / outputSize.y, kCanvasHeight};
    return {kCanvasWidth, kCanvasWidth * outputSize.y / outputSize.x};
  }
};

// The canvas size of a service's display; no display stands for a 16:9 screen.
inline Vec2 CanvasSizeOf(const Display* display) {
  return display ? display->CanvasSize() : Display{}.CanvasSize();
}

}  // namespace engine
