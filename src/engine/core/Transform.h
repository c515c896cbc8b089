#pragma once
// Local placement of a scene object and the 2D affine maps that compose placements through parents.
// Negative scale mirrors: a child of a mirrored object is mirrored across its parent.
#include "engine/core/Math.h"

namespace engine {

struct Transform {
  Vec3 position{0, 0, 0};
  Vec3 scale{1, 1, 1};
  float rotation = 0;  // degrees about z, counter-clockwise
};

// x' = a*x + c*y + tx ; y' = b*x + d*y + ty ; depth composes as z' = zs*z + tz.
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  float zs = 1, tz = 0;

  static Affine From(const Transform& t);
  Affine operator*(const Affine& o) const;  // this after o
  Vec3 Apply(Vec3 p) const;
  Vec2 ApplyVector(Vec2 v) const;  // no translation
  Affine Inverse() const;
  // The scale and rotation this map carries (as a mirrored x when the determinant is negative).
  Vec3 LossyScale() const;
  float RotationDegrees() const;
};

}  // namespace engine
