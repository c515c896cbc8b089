#pragma once
// An orthographic camera. The main camera is the first camera of the scene whose object is tagged
// "MainCamera" (or the first camera). Viewport points run from (0, 0) at the lower left of the
// view to (1, 1) at the upper right; screen points are pixels of the window, y up.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class World;
}

namespace engine::render {

class Camera : public Component {
  FP_KIND(Camera)
 public:
  float orthographicSize = 1;  // half the view's height in world units
  float nearClipPlane = 0.3f;
  Color background{0.55f, 0.75f, 0.95f, 1};

  void Fields(FieldVisitor& v) override {
    v("orthographicSize", orthographicSize);
    v("nearClipPlane", nearClipPlane);
    v("background", background);
  }

  // Width over height of the view (16:9 unless the screen says otherwise).
  float aspect() const { return aspect_; }
  void SetAspect(float a) { aspect_ = a; }
  // Size of the screen in pixels, for screen points.
  Vec2 pixelSize() const { return pixelSize_; }
  void SetPixelSize(Vec2 s) { pixelSize_ = s; }

  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 WorldToViewportPoint(Vec3 world) const;
  // The visible rectangle of the world.
  Rect ViewRect() const;

  static Camera* Main(const World& w);
  // The same, from the scene's cameras kept in a list from frame to frame.
  static Camera* Main(World& w);

 private:
  float aspect_ = 16.0f / 9.0f;
  Vec2 pixelSize_{1068, 600};
};

}  // namespace engine::render
