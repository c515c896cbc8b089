#pragma once
// The keys the game and the app read. Gamepad buttons and phone keys arrive as these too (the
// jump button as Space, the back key as Escape, Start as P, the d-pad as the arrows), so the game
// needs no device of its own.
#include <optional>
#include <string_view>

namespace engine::input {

enum class Key {
  Space,
  F,
  Escape,
  F11,
  Enter,
  Left,
  Right,
  Up,
  Down,
  A,
  D,
  W,
  S,
  P,
  Count,
};
inline constexpr int kKeyCount = static_cast<int>(Key::Count);

// "Space", "F", "Escape", "F11", "Enter", "Left", ... as in the enum.
std::string_view KeyName(Key key);
std::optional<Key> KeyFromName(std::string_view name);

}  // namespace engine::input
