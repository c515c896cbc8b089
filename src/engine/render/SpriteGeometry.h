#pragma once
// Where a placed sprite frame lies in the world: its bounds, and the mapping between points of the
// frame (in frame pixels from its bottom-left corner) and world points.
#include "engine/core/Math.h"
#include "engine/render/SpriteSheet.h"

namespace engine::render {

// World point of `framePoint` for a frame placed with its pivot at `position`, scaled, then
// rotated counter-clockwise about the pivot.
Vec2 FramePointToWorld(const SpriteFrame& frame, Vec2 framePoint, Vec2 position, Vec2 scale,
                       float rotationDegrees = 0);

// The inverse for an unrotated placement. A zero scale yields an infinite coordinate.
Vec2 WorldToFramePoint(const SpriteFrame& frame, Vec2 world, Vec2 position, Vec2 scale);

// Axis-aligned world bounds of the placed frame (of its rotated corners when rotated).
Rect WorldBounds(const SpriteFrame& frame, Vec2 position, Vec2 scale, float rotationDegrees = 0);

}  // namespace engine::render
