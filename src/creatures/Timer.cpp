#include "creatures/Timer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Kinds.h"
#include "engine/core/Services.h"
#include "engine/core/Time.h"
#include "player/Player.h"

FP_REGISTER_KIND(game::Timer)

namespace game {

void Timer::Start() {
  timer = kFull;
}

void Timer::Update() {
  if (!Player::inBonusStage || Player::levelCleared) return;
  if (timer <= 0) {
    timer = 0;
    return;
  }
  timer -= kRate * services().time->deltaTime();
  Show(timer);
}

std::string Timer::DecimalText(float value) {
  // The fewest decimals that read back as the same float: what std::to_chars writes in fixed form,
  // done by hand because the web build's library has no floating-point to_chars.
  if (!std::isfinite(value)) return "0";
  char buffer[256];
  for (int decimals = 0; decimals <= 150; ++decimals) {
    const int n =
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals, static_cast<double>(value));
    if (n < 0 || n >= static_cast<int>(sizeof buffer)) return "0";
    if (std::strtof(buffer, nullptr) == value) return std::string(buffer, static_cast<size_t>(n));
  }
  return "0";
}

void Timer::Show(float value) {
  // Past the end the display keeps the digits of the last frame.
  if (value <= 0) return;
  // Digits are cut from the text, never rounded.
  const std::string text = DecimalText(value);
  const size_t point = text.find('.');
  const size_t whole = point == std::string::npos ? text.size() : point;
  if (value >= 10) {
    ShowDigit(0, text[whole - 2]);
    ShowDigit(1, text[whole - 1]);
  } else {
    ShowDigit(0, '0');
    ShowDigit(1, text[whole - 1]);
  }
  // A value without a decimal part leaves the tenths as they were.
  if (point != std::string::npos && point + 1 < text.size()) ShowDigit(2, text[point + 1]);
}

void Timer::ShowDigit(size_t place, char digit) {
  const int d = digit - '0';
  if (d < 0 || d > 9 || place >= renderers.size() || static_cast<size_t>(d) >= numbers.size())
    return;
  if (renderers[place]) renderers[place]->sprite = numbers[static_cast<size_t>(d)];
}

}  // namespace game
