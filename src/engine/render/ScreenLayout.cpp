#include "engine/render/ScreenLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Display.h"
#include "engine/render/SpriteSheet.h"
#include "engine/render/WholePixels.h"

namespace engine::render {

WorldFit FitWorld(Vec2 outputSize) {
  WorldFit result;
  result.scale =
      std::max(std::min(outputSize.x / kWorldViewWidth, outputSize.y / kWorldTargetHeight), 0.0f);
  result.dest.w = std::round(kWorldTargetWidth * result.scale);
  result.dest.h = std::round(kWorldTargetHeight * result.scale);
  result.dest.x = std::floor((outputSize.x - result.dest.w) / 2);
  result.dest.y = std::floor((outputSize.y - result.dest.h) / 2);
  return result;
}

Rect WorldOnCanvas(Vec2 outputSize, Vec2 canvasSize) {
  if (outputSize.x <= 0 || outputSize.y <= 0) return {0, 0, canvasSize.x, canvasSize.y};
  // The view in the middle of the output at the fit's own scale: the image drawn on whole pixels
  // lies within half a pixel of it.
  const float scale = FitWorld(outputSize).scale;
  const float s = canvasSize.y / outputSize.y;
  const Vec2 view{kWorldViewWidth * scale, kWorldTargetHeight * scale};
  return {(outputSize.x - view.x) / 2 * s, (outputSize.y - view.y) / 2 * s, view.x * s, view.y * s};
}

CanvasFit FitCanvas(Vec2 outputSize) {
  const Display display{outputSize};
  return {display.CanvasScale(), display.CanvasSize()};
}

PixelRect CanvasToOutput(const Rect& r, const CanvasFit& fit, Vec2 outputSize) {
  // The rectangle's upper edge becomes its y: at scale 0.5 on a 540 high output, y 100 and height
  // 200 give 540 - 150 = 390.
  return {r.x * fit.scale, outputSize.y - (r.y + r.h) * fit.scale, r.w * fit.scale,
          r.h * fit.scale};
}

Vec2 OutputToCanvas(Vec2 p, const CanvasFit& fit, Vec2 outputSize) {
  if (fit.scale <= 0) return {};
  return {p.x / fit.scale, (outputSize.y - p.y) / fit.scale};
}

float WorldPixelsPerUnit(const CameraView& camera) {
  return camera.orthoSize > 0 ? kWorldTargetHeight / (2 * camera.orthoSize) : kWorldPixelsPerUnit;
}

Rect ViewRect(const CameraView& camera) {
  const float h = 2 * camera.orthoSize;
  const float w = h * 16.0f / 9.0f;
  return {camera.center.x - w / 2, camera.center.y - h / 2, w, h};
}

Vec2 OutputToWorld(Vec2 p, Vec2 outputSize, const CameraView& camera) {
  const WorldFit fit = FitWorld(outputSize);
  if (fit.dest.w <= 0 || fit.dest.h <= 0) return camera.center;
  // The image is stretched over its place, each way on its own (whole pixels either way).
  const float tx = (p.x - fit.dest.x) * kWorldTargetWidth / fit.dest.w;
  const float ty = (p.y - fit.dest.y) * kWorldTargetHeight / fit.dest.h;
  const float ppu = WorldPixelsPerUnit(camera);
  return {camera.center.x + (tx - kWorldTargetWidth / 2.0f) / ppu,
          camera.center.y + (kWorldTargetHeight / 2.0f - ty) / ppu};
}

SpritePlacement PlaceSprite(const SpriteFrame& frame, Vec2 position, Vec2 scale,
                            float rotationDegrees, const CameraView& camera) {
  const float ppu = WorldPixelsPerUnit(camera);
  const float w = frame.w * ppu / frame.pixelsPerUnit * std::fabs(scale.x);
  const float h = frame.h * ppu / frame.pixelsPerUnit * std::fabs(scale.y);

  SpritePlacement out;
  out.flipX = scale.x < 0;
  out.flipY = scale.y < 0;
  // A mirrored image keeps its pivot on the same world point, so the pivot's offset mirrors too.
  const float pivotLeft = (out.flipX ? 1 - frame.pivot.x : frame.pivot.x) * w;
  const float pivotBottom = (out.flipY ? 1 - frame.pivot.y : frame.pivot.y) * h;

  const float left = RoundHalfAway(position.x * ppu - pivotLeft);
  const float bottom = RoundHalfAway(position.y * ppu - pivotBottom);
  const float camX = RoundHalfAway(camera.center.x * ppu);
  const float camY = RoundHalfAway(camera.center.y * ppu);

  out.dest.w = RoundHalfAway(w);
  out.dest.h = RoundHalfAway(h);
  out.dest.x = left - camX + kWorldTargetWidth / 2.0f;
  out.dest.y = kWorldTargetHeight / 2.0f + camY - bottom - out.dest.h;
  out.center = {pivotLeft, out.dest.h - pivotBottom};
  out.angleClockwise = -static_cast<double>(rotationDegrees);
  return out;
}

}  // namespace engine::render
