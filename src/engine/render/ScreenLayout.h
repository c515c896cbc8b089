#pragma once
// How the world and the interface canvas are fitted to an output of any size. The world is drawn
// at a fixed low resolution and enlarged by whole steps so its pixels stay square and sharp; the
// interface is drawn at full output resolution on a canvas 1080 units high whose width follows the
// output's shape, so nothing of it is ever cut off or left short of the output's sides.
//
// Output pixels have their origin at the top-left, y down, as windows report them.
#include "engine/core/Display.h"
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace engine::render {

inline constexpr float kWorldPixelsPerUnit = 100;  // at the standard view (orthoSize 1)
inline constexpr int kWorldTargetWidth = 356;      // 16:9 of the height, rounded
inline constexpr int kWorldTargetHeight = 200;     // a view 2 units high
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
  float scale = 1;  // output pixels per world-target pixel
  PixelRect dest;
};
// The largest whole enlargement that fits, centred (bars where the aspect differs); an output
// smaller than the world image gets a fractional shrink instead.
WorldFit FitWorld(Vec2 outputSize);

// Where the world image lands on an interface canvas of `canvasSize` laid over that output (canvas
// units, origin bottom-left, y up): what interface rectangles anchored on the world are placed in.
Rect WorldOnCanvas(Vec2 outputSize, Vec2 canvasSize);

// Where the interface canvas lands: scaled to the output height and as wide as the output, its
// left edge on the output's left edge.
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
