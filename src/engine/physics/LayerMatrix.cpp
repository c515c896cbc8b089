/*
 * Keeps layer names in index order beside one 16-bit row of collision bits per layer, with both
 * rows of a pair written together.
 */
#include "engine/physics/LayerMatrix.h"

namespace engine::physics {

namespace {
bool Valid(int layer) {
  return layer >= 0 && layer < LayerMatrix::kMaxLayers;
}
}  // namespace

LayerMatrix::LayerMatrix() : names_{"Default"} {
  // A full row, so layers not yet named also meet every other layer.
  rows_.fill(0xFFFFu);
}

int LayerMatrix::Add(std::string_view name) {
  if (const int known = IndexOf(name); known >= 0) return known;
  if (Count() >= kMaxLayers) return -1;
  names_.emplace_back(name);
  return Count() - 1;
}

int LayerMatrix::IndexOf(std::string_view name) const {
  for (int i = 0; i < Count(); ++i) {
    if (names_[i] == name) return i;
  }
  return -1;
}

const std::string& LayerMatrix::NameOf(int layer) const {
  static const std::string kNone;
  return layer >= 0 && layer < Count() ? names_[layer] : kNone;
}

void LayerMatrix::SetCollides(int a, int b, bool collides) {
  if (!Valid(a) || !Valid(b)) return;
  if (collides) {
    rows_[a] |= static_cast<std::uint16_t>(1u << b);
    rows_[b] |= static_cast<std::uint16_t>(1u << a);
  } else {
    // Clears one bit in each row: for a = 1, b = 3, row 1 loses bit 3 (0xFFFF becomes 0xFFF7) and
    // row 3 loses bit 1 (0xFFFD).
    rows_[a] &= static_cast<std::uint16_t>(~(1u << b));
    rows_[b] &= static_cast<std::uint16_t>(~(1u << a));
  }
}

bool LayerMatrix::Collides(int a, int b) const {
  return Valid(a) && Valid(b) && (rows_[a] >> b & 1u) != 0;
}

std::uint32_t LayerMatrix::Mask(std::initializer_list<std::string_view> names) const {
  std::uint32_t mask = 0;
  // An unknown name gives index -1, whose Bit is 0.
  for (std::string_view name : names) mask |= Bit(IndexOf(name));
  return mask;
}

}  // namespace engine::physics
