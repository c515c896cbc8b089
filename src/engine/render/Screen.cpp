/*
 * Carries window pixels into output pixels, and from there through the layout functions into the
 * canvas or the world.
 */
#include "engine/render/Screen.h"

#include "engine/render/ScreenLayout.h"

namespace engine::render {

Vec2 Screen::WindowToOutput(Vec2 p) const {
  const Vec2 window = WindowSize();
  const Vec2 output = OutputSize();
  // A window without size leaves the point unscaled, avoiding a division by zero.
  if (window.x <= 0 || window.y <= 0) return p;
  return {p.x * output.x / window.x, p.y * output.y / window.y};
}

Vec2 Screen::WindowToCanvas(Vec2 windowPixel) const {
  const Vec2 output = OutputSize();
  return OutputToCanvas(WindowToOutput(windowPixel), FitCanvas(output), output);
}

Vec2 Screen::ScreenToWorld(Vec2 windowPixel, const CameraView& camera) const {
  return OutputToWorld(WindowToOutput(windowPixel), OutputSize(), camera);
}

}  // namespace engine::render
