#pragma once
// The size of what the game is shown on, as the on-screen interface needs it, and how the viewer
// wants it shown. The interface canvas
// is always 1080 units high and as wide as the output's shape makes it (1920 on a 16:9 screen),
// so that rectangles anchored to a side of the screen stay at that side on any screen.
#include "engine/core/Math.h"

namespace engine {

struct Display {
  static constexpr float kCanvasHeight = 1080;
  Vec2 outputSize{1920, 1080};  // pixels; the app keeps it up to date
  // The system asks for less motion (a browser's prefers-reduced-motion): no shake.
  bool reducedMotion = false;

  Vec2 CanvasSize() const {
    if (outputSize.x <= 0 || outputSize.y <= 0) return {1920, kCanvasHeight};
    return {kCanvasHeight * outputSize.x / outputSize.y, kCanvasHeight};
  }
};

// The canvas size of a service's display; no display stands for a 16:9 screen.
inline Vec2 CanvasSizeOf(const Display* display) {
  return display ? display->CanvasSize() : Display{}.CanvasSize();
}

}  // namespace engine
