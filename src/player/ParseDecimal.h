#pragma once
// Object and scene names that carry numbers (floors, levels) read as 32-bit decimal integers.
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>

namespace game {

// The whole text as a decimal integer, or none when it is not one or does not fit 32 bits.
inline std::optional<int32_t> ParseDecimal(const std::string& text) {
  int32_t value = 0;
  const char* first = text.data();
  const char* last = first + text.size();
  if (first != last && *first == '+') {
    ++first;
    if (first != last && *first == '-') return std::nullopt;
  }
  auto [end, ec] = std::from_chars(first, last, value);
  if (ec != std::errc() || end != last || first == last) return std::nullopt;
  return value;
}

}  // namespace game
