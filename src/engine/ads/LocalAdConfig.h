#pragma once
// How the local advertising service behaves: how long a load takes, whether loads or shows fail,
// and how long a rewarded advertisement must be watched.
#include <string>

#include "engine/ads/AdTypes.h"

namespace engine::ads {

struct LocalAdConfig {
  double loadDelay = 0.5;    // seconds from a load request to its answer
  bool failLoads = false;    // every load answers with an error
  bool failShows = false;    // every show fails to open
  double rewardSeconds = 5;  // a rewarded advertisement pays once it has been up this long
  Reward reward{"Reward", 1};
};

// Reads the text form used on the command line: comma-separated items, any of
//   fail-load, fail-show, delay=<seconds>, reward=<seconds>
// e.g. "delay=2,fail-show". An empty text gives the defaults. Throws std::invalid_argument
// naming the item that does not fit.
LocalAdConfig ParseLocalAdConfig(const std::string& text);

}  // namespace engine::ads
