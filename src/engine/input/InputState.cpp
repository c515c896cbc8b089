/*
 * Looks up one of the two raw axes by its exact, case-sensitive name, and returns the value stored
 * for this frame.
 */
#include "engine/input/InputState.h"

#include <stdexcept>
#include <string>

namespace engine::input {

float InputState::Axis(std::string_view name) const {
  if (name == "Horizontal") return horizontal;
  if (name == "Vertical") return vertical;
  throw std::invalid_argument("unknown input axis '" + std::string(name) +
                              "' (Horizontal or Vertical)");
}

}  // namespace engine::input
