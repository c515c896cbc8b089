/*
 * Converts keys to and from their names through one table indexed by the enum's value, so both
 * must keep the same order.
 */
#include "engine/input/Key.h"

#include <array>

namespace engine::input {
namespace {

constexpr std::array<std::string_view, kKeyCount> kNames = {
    "Space", "F", "Escape", "F11", "Enter", "Left", "Right", "Up", "Down", "A", "D", "W", "S", "P",
};

}  // namespace

// Count and values outside the enum give "?", which KeyFromName does not accept.
std::string_view KeyName(Key key) {
  int i = static_cast<int>(key);
  return i >= 0 && i < kKeyCount ? kNames[static_cast<size_t>(i)] : std::string_view("?");
}

std::optional<Key> KeyFromName(std::string_view name) {
  for (int i = 0; i < kKeyCount; ++i)
    if (kNames[static_cast<size_t>(i)] == name) return static_cast<Key>(i);
  return std::nullopt;
}

}  // namespace engine::input
