/*
 * The pivot, a fraction of the frame, is turned into pixels and taken as the origin; pixelsPerUnit
 * converts between pixels and units, and scale and rotation act about that origin. The bounds come
 * from sending the frame's corners through the forward mapping, so they follow whatever it does.
 */
#include "engine/render/SpriteGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::render {

Vec2 FramePointToWorld(const SpriteFrame& frame, Vec2 framePoint, Vec2 position, Vec2 scale,
                       float rotationDegrees) {
  // With w 100, pivot 0.5 and 100 pixels per unit, frame x 100 lies (100 - 50) / 100 = 0.5 units
  // right of the position; a scale of -1 puts it 0.5 left.
  const float lx = (framePoint.x - frame.pivot.x * frame.w) / frame.pixelsPerUnit * scale.x;
  const float ly = (framePoint.y - frame.pivot.y * frame.h) / frame.pixelsPerUnit * scale.y;
  if (rotationDegrees == 0) return {position.x + lx, position.y + ly};
  const double r = rotationDegrees * 3.14159265358979323846 / 180.0;
  const float c = static_cast<float>(std::cos(r));
  const float s = static_cast<float>(std::sin(r));
  return {position.x + lx * c - ly * s, position.y + lx * s + ly * c};
}

Vec2 WorldToFramePoint(const SpriteFrame& frame, Vec2 world, Vec2 position, Vec2 scale) {
  auto axis = [](float offset, float s, float pivotPixels, float ppu) {
    // A collapsed axis has no inverse. Infinity lies outside any frame, whereas dividing a zero
    // offset by zero would give NaN.
    if (s == 0) return std::numeric_limits<float>::infinity();
    return offset / s * ppu + pivotPixels;
  };
  return {axis(world.x - position.x, scale.x, frame.pivot.x * frame.w, frame.pixelsPerUnit),
          axis(world.y - position.y, scale.y, frame.pivot.y * frame.h, frame.pixelsPerUnit)};
}

Rect WorldBounds(const SpriteFrame& frame, Vec2 position, Vec2 scale, float rotationDegrees) {
  const Vec2 corners[4] = {{0, 0},
                           {static_cast<float>(frame.w), 0},
                           {0, static_cast<float>(frame.h)},
                           {static_cast<float>(frame.w), static_cast<float>(frame.h)}};
  Vec2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  Vec2 hi{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
  // A negative scale or a rotation can make any corner the lowest, so all four are compared.
  for (const auto& corner : corners) {
    const Vec2 p = FramePointToWorld(frame, corner, position, scale, rotationDegrees);
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace engine::render
