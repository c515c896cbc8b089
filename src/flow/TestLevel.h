#pragma once
// The test level, which the menu's practice button plays: its play leaves the saved progress
// (level, running total and score) as it was, and its tally goes back to the menu.
namespace game {

inline constexpr const char* kTestLevel = "31";

}  // namespace game
