#pragma once
// Small value types shared by the engine and the game: points, colours and rectangles in world or
// canvas units. Plain aggregates so they copy freely and compare exactly.
#include <cmath>

namespace engine {

struct Vec2 {
  float x = 0, y = 0;
  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  friend Vec2 operator*(float s, Vec2 a) { return {a.x * s, a.y * s}; }
  friend bool operator==(Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }
  Vec2& operator+=(Vec2 b) {
    x += b.x;
    y += b.y;
    return *this;
  }
  float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend bool operator==(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
  Vec2 xy() const { return {x, y}; }
  float SqrLength() const { return x * x + y * y + z * z; }
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(Color p, Color q) {
    return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a;
  }
};

// Axis-aligned rectangle: (x, y) is the lower-left corner, y up.
struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  float MinX() const { return x; }
  float MaxX() const { return x + w; }
  float MinY() const { return y; }
  float MaxY() const { return y + h; }
  Vec2 Center() const { return {x + w * 0.5f, y + h * 0.5f}; }
  bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine
