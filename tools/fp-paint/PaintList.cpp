/*
 * Reads a list of paint and clear steps, one to a line, into PaintStep records in the order of the
 * text. The first bad line throws with source and line number, so no partial list is returned.
 */
#include "PaintList.h"

#include <charconv>
#include <sstream>
#include <stdexcept>

namespace fppaint {

namespace {

// The whole word must be a number that fits: "12" and "-3" pass, "12x" and "+3" don't.
bool ToInt(const std::string& s, int32_t& v) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && end == s.data() + s.size() && !s.empty();
}

}  // namespace

std::vector<PaintStep> ReadPaintList(std::istream& in, const std::string& source) {
  std::vector<PaintStep> steps;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    // Counted before blank and # lines are skipped, so messages match the file.
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string s; words >> s;) w.push_back(s);
    if (w.empty() || w[0][0] == '#') continue;
    auto fail = [&](const std::string& problem) {
      throw std::runtime_error(source + ":" + std::to_string(number) + ": " + problem);
    };
    PaintStep step;
    step.line = number;
    if (w[0] == "paint") {
      if (w.size() != 6) fail("paint takes <layer> <row> <from x> <to x> <tile name>");
      step.tile = w[5];
    } else if (w[0] == "clear") {
      if (w.size() != 5) fail("clear takes <layer> <row> <from x> <to x>");
      step.clear = true;
    } else {
      fail("unknown step '" + w[0] + "' (steps: paint, clear)");
    }
    step.layer = w[1];
    if (!ToInt(w[2], step.row) || !ToInt(w[3], step.fromX) || !ToInt(w[4], step.toX))
      fail("the row and the columns must be whole numbers");
    // Equal columns are allowed and mean a single cell.
    if (step.fromX > step.toX) fail("the first column lies right of the last");
    steps.push_back(step);
  }
  return steps;
}

}  // namespace fppaint
