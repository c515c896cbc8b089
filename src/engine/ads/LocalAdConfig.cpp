/*
 * Turns the comma-separated option text into a configuration, starting from the defaults and
 * throwing at the first item that does not fit.
 */
#include "engine/ads/LocalAdConfig.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace engine::ads {

namespace {

double ParseSeconds(const std::string& item, const std::string& text) {
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  // strtod stops at the first character it cannot use, so "2x" leaves end short of the text's end
  // and is refused.
  if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(v) || v < 0 || v > 3600)
    throw std::invalid_argument("\"" + item + "\" needs a number of seconds from 0 to 3600");
  return v;
}

}  // namespace

LocalAdConfig ParseLocalAdConfig(const std::string& text) {
  LocalAdConfig config;
  size_t pos = 0;
  // For "delay=2,fail-show" the first comma is at 7 and pos moves to 8; the second item ends at
  // 17, the text's size, and the loop stops. A trailing comma leaves an empty item, which throws.
  while (pos <= text.size() && !text.empty()) {
    size_t comma = text.find(',', pos);
    if (comma == std::string::npos) comma = text.size();
    const std::string item = text.substr(pos, comma - pos);
    pos = comma + 1;
    if (item == "fail-load") {
      config.failLoads = true;
    } else if (item == "fail-show") {
      config.failShows = true;
    } else if (item.rfind("delay=", 0) == 0) {
      config.loadDelay = ParseSeconds(item, item.substr(6));
    } else if (item.rfind("reward=", 0) == 0) {
      config.rewardSeconds = ParseSeconds(item, item.substr(7));
    } else {
      throw std::invalid_argument("unknown item \"" + item +
                                  "\" (fail-load, fail-show, delay=SECONDS, reward=SECONDS)");
    }
    if (comma == text.size()) break;
  }
  return config;
}

}  // namespace engine::ads
