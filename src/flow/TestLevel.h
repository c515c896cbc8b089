#pragma once
// The test level, which the menu's practice button plays: its play leaves the saved progress
// (level, running total and score) as it was, and its tally goes back to the menu.
namespace game {

inline constexpr const char* kTestLevel = "31";
// What the HUD and the tally call it, where a level has its mountain's number.
inline constexpr const char* kPracticeName = "PRACTICE";

}  // namespace game
