/*
 * Maps points between the viewport, the screen and the world, and picks the scene's main camera.
 * The conversions use the object's position, orthographicSize and the aspect; the object's
 * rotation and scale play no part. Screen points are first divided down to viewport points, and
 * WorldToViewportPoint undoes ViewportToWorldPoint.
 */
#include "engine/render/Camera.h"

#include "engine/core/KindList.h"
#include "engine/core/Kinds.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine::render {

namespace {

Camera* FirstCamera(const World& w, bool mainTagOnly) {
  for (Object* o : w.objects()) {
    if (o->destroyed() || !o->ActiveInHierarchy()) continue;
    if (mainTagOnly && !o->CompareTag("MainCamera")) continue;
    if (Camera* c = o->Get<Camera>()) return c;
  }
  return nullptr;
}

}  // namespace

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
  const Vec3 p = object().Position();
  // With orthographicSize 1 the view is 2 units high, so viewport y 1 lies 1 unit above the
  // camera.
  const float height = 2 * orthographicSize;
  const float width = height * aspect_;
  // The depth of a viewport point is its distance in front of the camera.
  return {p.x + (viewport.x - 0.5f) * width, p.y + (viewport.y - 0.5f) * height, p.z + viewport.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  // A size of zero counts as one pixel, which keeps the division defined.
  const float w = pixelSize_.x > 0 ? pixelSize_.x : 1;
  const float h = pixelSize_.y > 0 ? pixelSize_.y : 1;
  return ViewportToWorldPoint({screen.x / w, screen.y / h, screen.z});
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  const Vec3 p = object().Position();
  const float height = 2 * orthographicSize;
  const float width = height * aspect_;
  // A view without width puts every point at the middle, 0.5, instead of dividing by zero.
  const float vx = width != 0 ? (world.x - p.x) / width + 0.5f : 0.5f;
  const float vy = height != 0 ? (world.y - p.y) / height + 0.5f : 0.5f;
  return {vx, vy, world.z - p.z};
}

Rect Camera::ViewRect() const {
  const Vec3 p = object().Position();
  const float height = 2 * orthographicSize;
  const float width = height * aspect_;
  return {p.x - width / 2, p.y - height / 2, width, height};
}

Camera* Camera::Main(const World& w) {
  // Two passes, so a tagged camera wins even over an untagged one earlier in the list.
  if (Camera* tagged = FirstCamera(w, true)) return tagged;
  return FirstCamera(w, false);
}

Camera* Camera::Main(World& w) {
  Camera* first = nullptr;
  const Object* last = nullptr;
  for (Camera* c : KindList<Camera>::Of(w)) {
    const Object& o = c->object();
    if (&o == last) continue;  // the object's second camera: its first is the one that counts
    last = &o;
    if (!o.ActiveInHierarchy()) continue;
    if (o.CompareTag("MainCamera")) return c;
    // Only remembered, since a tagged camera may still follow.
    if (!first) first = c;
  }
  return first;
}

}  // namespace engine::render

FP_REGISTER_KIND(engine::render::Camera)
