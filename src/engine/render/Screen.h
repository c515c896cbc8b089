#pragma once
// Where frames go: a window, an off-screen surface, or nowhere. Positions that input reports are
// window pixels (origin top-left, y down); these helpers carry them into the interface canvas and
// into the world, through the same fit the screen draws with.
#include <string>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace engine::render {

class Screen {
 public:
  virtual ~Screen() = default;

  virtual void Present(const DrawList& list) = 0;
  // Writes the last presented frame as a PNG; false when this screen cannot.
  virtual bool SaveScreenshot(const std::string& pngPath) = 0;

  // Size of the drawn image in pixels.
  virtual Vec2 OutputSize() const = 0;
  // Size of the space input positions are given in; differs from OutputSize on dense displays.
  virtual Vec2 WindowSize() const { return OutputSize(); }

  virtual Vec2 WindowToCanvas(Vec2 windowPixel) const;
  virtual Vec2 ScreenToWorld(Vec2 windowPixel, const CameraView& camera) const;

 protected:
  Vec2 WindowToOutput(Vec2 windowPixel) const;
};

}  // namespace engine::render
