#pragma once
#include <string>

namespace testsupport {

// tests/fixtures/<area>: the small scenes, templates and assets of one area's tests.
inline std::string FixtureDir(const std::string& area) {
  return std::string(FROSTPEAK_TEST_DIR) + "/fixtures/" + area;
}

}  // namespace testsupport
