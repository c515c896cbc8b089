#pragma once
// How the world and the interface canvas are fitted to an output of any size. The world is drawn
// at a fixed low resolution, then enlarged as far as its 16:9 view fits the output (the output's
// height on a wide screen, its width on a narrow one), by any factor, with its pixels kept square
// and sharp (Enlarge.h); where the shapes differ, the bars beside it are the sky. The interface
// is drawn at full output resolution on a canvas scaled with the world (Display.h), so it keeps
// its proportions to the world on any screen and nothing of it is cut off.
//
// Output pixels have their origin at the top-left, y down, as windows report them.
#include "engine/core/Display.h"
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace engine::render {

inline constexpr float kWorldPixelsPerUnit = 100;  // at the standard view (orthoSize 1)
inline constexpr int kWorldTargetWidth = 356;      // 16:9 of the height, rounded
inline constexpr int kWorldTargetHeight = 200;     // a view 2 units high
// The view's own width in world pixels: the image is a little wider, and what of it lies past the
// view's sides may pass the output's.
inline constexpr float kWorldViewWidth = kWorldTargetHeight * 16.0f / 9.0f;
inline constexpr float kCanvasHeight = Display::kCanvasHeight;

// A rectangle in output (or world-target) pixels: origin top-left, y down.
struct PixelRect {
  float x = 0, y = 0, w = 0, h = 0;
  friend bool operator==(const PixelRect& a, const PixelRect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
  }
};

// Where the world image lands in the output.
struct WorldFit {
  float scale = 1;  // output pixels per world-target pixel, as far as the view fits
  PixelRect dest;   // on whole output pixels, centred; may pass the output's sides by a pixel
};
// The largest enlargement at which the view fits, centred: the bars where the shapes differ are
// left to the sky.
WorldFit FitWorld(Vec2 outputSize);

// Where the world's 16:9 view lands on an interface canvas of `canvasSize` laid over that output
// (canvas units, origin bottom-left, y up): what interface rectangles anchored on the world are
// placed in. On a 16:9 output it is the whole canvas.
Rect WorldOnCanvas(Vec2 outputSize, Vec2 canvasSize);

// Where the interface canvas lands: over the whole output, at the world's scale (Display.h).
struct CanvasFit {
  float scale = 1;                 // output pixels per canvas unit
  Vec2 size{1920, kCanvasHeight};  // the canvas in its own units (Display::CanvasSize)
};
CanvasFit FitCanvas(Vec2 outputSize);
PixelRect CanvasToOutput(const Rect& canvasRect, const CanvasFit& fit, Vec2 outputSize);
Vec2 OutputToCanvas(Vec2 outputPixel, const CanvasFit& fit, Vec2 outputSize);

// World pixels per world unit for a camera (100 at orthoSize 1).
float WorldPixelsPerUnit(const CameraView& camera);
// The part of the world the camera shows, 16:9.
Rect ViewRect(const CameraView& camera);
// World point under an output pixel; points in the bars lie outside ViewRect.
Vec2 OutputToWorld(Vec2 outputPixel, Vec2 outputSize, const CameraView& camera);

// A sprite placed in world-target pixels, ready for a blit that flips inside `dest`, then rotates
// clockwise by `angleClockwise` degrees about `center` (relative to dest's top-left).
struct SpritePlacement {
  PixelRect dest;
  Vec2 center;
  double angleClockwise = 0;
  bool flipX = false, flipY = false;
};
// Positions are snapped to whole world pixels, with the camera snapped once, so sprites that stand
// still in the world never shift against each other while the view scrolls.
SpritePlacement PlaceSprite(const SpriteFrame& frame, Vec2 position, Vec2 scale,
                            float rotationDegrees, const CameraView& camera);

}  // namespace engine::render
