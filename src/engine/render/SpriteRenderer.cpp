/*
 * Turns a renderer's sprite reference into the frame it names and the world area that frame
 * covers. Frame asks the sprite library service on each call and keeps nothing, so a changed
 * reference takes effect at the next call; Bounds combines that frame with the object's full
 * placement.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <limits>

#include "engine/core/Kinds.h"
#include "engine/core/Object.h"
#include "engine/core/Services.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteReference.h"

namespace engine::render {

std::string SpriteRenderer::SpriteName() const {
  return sprite ? NameInReference(sprite.path) : std::string();
}

const SpriteFrame* SpriteRenderer::Frame() const {
  // A missing library service gives null just as a missing sprite does, and Bounds then returns a
  // rectangle of no size.
  const SpriteLibrary* library = services().sprites;
  if (!sprite || !library) return nullptr;
  return library->FindFrame(sprite.path);
}

Rect SpriteRenderer::Bounds() const {
  const Affine placement = object().LocalToWorld();
  const SpriteFrame* frame = Frame();
  if (!frame) {
    const Vec3 p = placement.Apply({0, 0, 0});
    return {p.x, p.y, 0, 0};
  }
  // The frame's corners relative to its pivot, in world units at scale 1, carried through the
  // whole placement so mirroring, rotation and the parents' scales all count.
  const float left = -frame->pivot.x * frame->w / frame->pixelsPerUnit;
  // A 100 by 50 pixel frame with a centred pivot at 100 pixels per unit runs from -0.5 to 0.5
  // across and from -0.25 to 0.25 up.
  const float bottom = -frame->pivot.y * frame->h / frame->pixelsPerUnit;
  const float right = left + frame->w / frame->pixelsPerUnit;
  const float top = bottom + frame->h / frame->pixelsPerUnit;
  const Vec3 corners[4] = {{left, bottom, 0}, {right, bottom, 0}, {left, top, 0}, {right, top, 0}};
  Vec2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  Vec2 hi{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
  for (const Vec3& corner : corners) {
    const Vec3 p = placement.Apply(corner);
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace engine::render

FP_REGISTER_KIND(engine::render::SpriteRenderer)
FP_REGISTER_KIND(engine::render::SpriteMask)
