/*
 * Builds 2D affine maps from placements, chains and inverts them, and reads scale and rotation
 * back out. Depth is carried separately as a scale and an offset, so turning about z never mixes
 * it with x or y.
 */
#include "engine/core/Transform.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
}

Affine Affine::From(const Transform& t) {
  Affine m;
  const float r = t.rotation * kDegToRad;
  const float cs = std::cos(r), sn = std::sin(r);
  // Rotation after scale: columns are the rotated, scaled axes.
  m.a = cs * t.scale.x;
  m.b = sn * t.scale.x;
  m.c = -sn * t.scale.y;
  m.d = cs * t.scale.y;
  m.tx = t.position.x;
  m.ty = t.position.y;
  m.zs = t.scale.z;
  m.tz = t.position.z;
  return m;
}

Affine Affine::operator*(const Affine& o) const {
  Affine m;
  m.a = a * o.a + c * o.b;
  m.b = b * o.a + d * o.b;
  m.c = a * o.c + c * o.d;
  m.d = b * o.c + d * o.d;
  // The inner offset passes through the outer map first: scale 2 and offset 10 around an inner
  // offset of 3 give 16.
  m.tx = a * o.tx + c * o.ty + tx;
  m.ty = b * o.tx + d * o.ty + ty;
  m.zs = zs * o.zs;
  m.tz = zs * o.tz + tz;
  return m;
}

Vec3 Affine::Apply(Vec3 p) const {
  return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, zs * p.z + tz};
}

Vec2 Affine::ApplyVector(Vec2 v) const {
  return {a * v.x + c * v.y, b * v.x + d * v.y};
}

Affine Affine::Inverse() const {
  Affine m;
  const float det = a * d - b * c;
  // A flattened map has no inverse; zero here yields a map that sends every x and y to 0 instead
  // of dividing by zero.
  const float inv = det != 0 ? 1.0f / det : 0.0f;
  m.a = d * inv;
  m.b = -b * inv;
  m.c = -c * inv;
  m.d = a * inv;
  m.tx = -(m.a * tx + m.c * ty);
  m.ty = -(m.b * tx + m.d * ty);
  m.zs = zs != 0 ? 1.0f / zs : 0.0f;
  m.tz = -tz * m.zs;
  return m;
}

Vec3 Affine::LossyScale() const {
  const float det = a * d - b * c;
  float sx = std::sqrt(a * a + b * b);
  const float sy = std::sqrt(c * c + d * d);
  // Which axis was mirrored cannot be recovered, so x takes the sign. Scale (2, -3) unrotated
  // reads back as (-2, 3), and RotationDegrees supplies the matching half turn.
  if (det < 0) sx = -sx;
  return {sx, sy, zs};
}

float Affine::RotationDegrees() const {
  const float det = a * d - b * c;
  // With a mirrored x the first column points the other way.
  const float ax = det < 0 ? -a : a, bx = det < 0 ? -b : b;
  return std::atan2(bx, ax) / kDegToRad;
}

}  // namespace engine
