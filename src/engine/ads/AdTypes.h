#pragma once
// The plain values that pass between the game and the advertising service.
#include <string>

namespace engine::ads {

enum class AdKind { Interstitial, Rewarded };

// What the game asks for when it loads an advertisement.
struct AdRequest {
  // Ask for advertisements that are not chosen from the player's personal data.
  bool nonPersonalized = true;
};

// Why a load or a show did not happen.
struct AdError {
  std::string message;
  std::string ToString() const { return message; }
};

// What a rewarded advertisement gives once it has been watched long enough.
struct Reward {
  std::string type;
  double amount = 0;
};

}  // namespace engine::ads
