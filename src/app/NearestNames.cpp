/*
 * Ranks known names by edit distance to a mistyped one and words the result as a quoted list.
 */
#include "app/NearestNames.h"

#include <algorithm>
#include <cctype>

namespace app {

namespace {

// Levenshtein distance with a single row kept. Swapping two letters costs 2, as in "Brid" and
// "Bird".
size_t Distance(const std::string& a, const std::string& b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    // Holds the previous row's value one column to the left, which writing row[j] would otherwise
    // lose.
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t above = row[j];
      const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                        std::tolower(static_cast<unsigned char>(b[j - 1]));
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

std::vector<std::string> NearestNames(const std::string& name,
                                      const std::vector<std::string>& names, size_t count) {
  std::vector<std::pair<size_t, size_t>> scored;  // distance, index
  for (size_t i = 0; i < names.size(); ++i) {
    // With four-letter names a distance of 2 still passes (2 * 2 <= 4), and 3 does not.
    const size_t d = Distance(name, names[i]);
    // More than half the longer name changed is another name, not a slip.
    if (d * 2 <= std::max(name.size(), names[i].size())) scored.push_back({d, i});
  }
  // Stable, so names at equal distance stay in the order given.
  std::stable_sort(scored.begin(), scored.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> nearest;
  for (size_t k = 0; k < scored.size() && k < count; ++k)
    nearest.push_back(names[scored[k].second]);
  return nearest;
}

std::string OrList(const std::vector<std::string>& names) {
  std::string text;
  for (size_t i = 0; i < names.size(); ++i) {
    // Only the last name gets "or"; a single name gets no separator, and an empty list gives an
    // empty text.
    if (i) text += i + 1 == names.size() ? " or " : ", ";
    text += "\"" + names[i] + "\"";
  }
  return text;
}

}  // namespace app
