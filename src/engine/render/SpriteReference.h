#pragma once
// Scene files name sprites and clips "<sheet>/<name>"; the game compares the name part alone.
#include <string>

namespace engine::render {

// The part after the first slash ("Carrot" of "items/Carrot"); the whole text without a slash.
inline std::string NameInReference(const std::string& reference) {
  const auto slash = reference.find('/');
  return slash == std::string::npos ? reference : reference.substr(slash + 1);
}

}  // namespace engine::render
