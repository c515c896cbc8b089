/*
 * Tests an ad unit id by its exact length, prefix and ASCII digits.
 */
#include "engine/ads/AdUnitId.h"

namespace engine::ads {

namespace {

bool AllDigits(std::string_view s) {
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

bool IsWellFormedAdUnitId(std::string_view id) {
  constexpr std::string_view kPrefix = "ca-app-pub-";
  constexpr size_t kPublisher = 16, kUnit = 10;
  // 11 + 16 + 1 + 10 makes 38 characters; this exact length keeps the indexing and the substr
  // calls below in range.
  if (id.size() != kPrefix.size() + kPublisher + 1 + kUnit) return false;
  if (id.substr(0, kPrefix.size()) != kPrefix) return false;
  const std::string_view rest = id.substr(kPrefix.size());
  return AllDigits(rest.substr(0, kPublisher)) && rest[kPublisher] == '/' &&
         AllDigits(rest.substr(kPublisher + 1));
}

}  // namespace engine::ads
