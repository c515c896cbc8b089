#pragma once
// The collision layers of a world: up to 16 named layers and, for every pair of layers, whether
// colliders on them meet. Layer 0 is "Default"; every pair meets until told otherwise. The matrix
// applies to triggers as well as to solid colliders. Ray casts and overlap queries ignore it and
// take a mask of layers instead (bit i = layer i; see Bit and Mask).
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine::physics {

inline constexpr std::uint32_t kAllLayers = 0xFFFFu;

class LayerMatrix {
 public:
  static constexpr int kMaxLayers = 16;

  LayerMatrix();

  // Names the next free layer and returns its index; a name already known returns its index;
  // -1 once all 16 layers are named.
  int Add(std::string_view name);
  // The layer's index, or -1 for an unknown name.
  int IndexOf(std::string_view name) const;
  // The layer's name; empty for an unnamed or invalid index.
  const std::string& NameOf(int layer) const;
  int Count() const { return static_cast<int>(names_.size()); }

  // Both directions at once: the matrix is symmetric. Invalid indices are ignored.
  void SetCollides(int a, int b, bool collides);
  bool Collides(int a, int b) const;

  static std::uint32_t Bit(int layer) {
    return layer >= 0 && layer < kMaxLayers ? 1u << layer : 0u;
  }
  // The mask of the named layers; unknown names add nothing.
  std::uint32_t Mask(std::initializer_list<std::string_view> names) const;

 private:
  std::vector<std::string> names_;
  std::array<std::uint16_t, kMaxLayers> rows_;  // bit j of row i: layers i and j meet
};

}  // namespace engine::physics
