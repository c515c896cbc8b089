#pragma once
// The one description of a component's fields. Each component kind lists its fields once, in
// declaration order, in `Fields(FieldVisitor&)`; the same list loads scene files, copies templates
// and writes the state dump, so no kind parses its own configuration.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {

// Three integers: a grid cell.
struct Int3 {
  int32_t x = 0, y = 0, z = 0;
  friend bool operator==(const Int3& a, const Int3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
  }
  friend bool operator<(const Int3& a, const Int3& b) {
    if (a.z != b.z) return a.z < b.z;
    if (a.y != b.y) return a.y < b.y;
    return a.x < b.x;
  }
};

// A template (a stored object tree that the game copies during play), by name.
struct TemplateRef {
  std::string name;
  explicit operator bool() const { return !name.empty(); }
};

// A reference to an asset file or a named part of one.
enum class AssetKind { Sprite, AnimationClip, AudioClip, Tile };
struct AssetRef {
  AssetKind kind;
  std::string path;  // "sheet/frame", "sheet/clip", "sounds/x.wav", or a tile name
  explicit AssetRef(AssetKind k) : kind(k) {}
  explicit operator bool() const { return !path.empty(); }
};
struct SpriteRef : AssetRef {
  SpriteRef() : AssetRef(AssetKind::Sprite) {}
};
struct ClipRef : AssetRef {
  ClipRef() : AssetRef(AssetKind::AnimationClip) {}
};
struct AudioClipRef : AssetRef {
  AudioClipRef() : AssetRef(AssetKind::AudioClip) {}
};
struct TileRef : AssetRef {
  TileRef() : AssetRef(AssetKind::Tile) {}
};

// A set of collision layers, by name in files and as bits at run time.
struct LayerMask {
  std::vector<std::string> names;
  uint32_t bits = 0;  // filled in when the scene's layers are known
};

class FieldVisitor;

// Lets a visitor walk a list of any element type.
class ListAccess {
 public:
  virtual ~ListAccess() = default;
  virtual size_t Size() const = 0;
  virtual void Resize(size_t n) = 0;
  virtual void VisitElement(FieldVisitor& v, size_t i) = 0;
};

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;
  // `name` is empty for the elements of a list.
  virtual void Visit(const char* name, bool& v) = 0;
  virtual void Visit(const char* name, int32_t& v) = 0;
  virtual void Visit(const char* name, float& v) = 0;
  virtual void Visit(const char* name, std::string& v) = 0;
  virtual void Visit(const char* name, Vec2& v) = 0;
  virtual void Visit(const char* name, Vec3& v) = 0;
  virtual void Visit(const char* name, Color& v) = 0;
  virtual void Visit(const char* name, Int3& v) = 0;
  virtual void Visit(const char* name, ObjectHandle& v) = 0;
  virtual void Visit(const char* name, RefBase& v) = 0;
  virtual void Visit(const char* name, TemplateRef& v) = 0;
  virtual void Visit(const char* name, AssetRef& v) = 0;
  virtual void Visit(const char* name, LayerMask& v) = 0;
  // An enumeration stored as one of `names` (index = value).
  virtual void VisitEnum(const char* name, int32_t& v, const std::vector<std::string>& names) = 0;
  virtual void VisitList(const char* name, ListAccess& list) = 0;

  template <class T>
  void operator()(const char* name, T& v) {
    Visit(name, v);
  }
  template <class T>
  void operator()(const char* name, std::vector<T>& v);
  template <class E>
  void Enum(const char* name, E& v, const std::vector<std::string>& names) {
    int32_t i = static_cast<int32_t>(v);
    VisitEnum(name, i, names);
    v = static_cast<E>(i);
  }
};

template <class T>
class VectorAccess : public ListAccess {
 public:
  explicit VectorAccess(std::vector<T>& v) : v_(v) {}
  size_t Size() const override { return v_.size(); }
  void Resize(size_t n) override { v_.resize(n); }
  void VisitElement(FieldVisitor& v, size_t i) override { v("", v_[i]); }

 private:
  std::vector<T>& v_;
};

template <class T>
void FieldVisitor::operator()(const char* name, std::vector<T>& v) {
  VectorAccess<T> access(v);
  VisitList(name, access);
}

}  // namespace engine
