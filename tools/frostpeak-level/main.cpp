// frostpeak-level: the level author's tool for the level builder of a scene.
//
//   frostpeak-level SCENE_FILE [--assets DIR] [--floor-count N] [--cave-types 0,0,1,...]
//                   OPERATION...
//   frostpeak-level SCENE_FILE [--assets DIR] check
//
// See README.md next to this file.
#include <algorithm>
#include <charconv>
#include <iostream>
#include <string>
#include <vector>

#include "LevelCheck.h"
#include "LevelEdit.h"

namespace {

const char* const kUsage =
    "usage: frostpeak-level SCENE_FILE [--assets DIR] [--floor-count N] [--cave-types 0,0,1,...]\n"
    "                       OPERATION...\n"
    "       frostpeak-level SCENE_FILE [--assets DIR] check\n"
    "operations, run in the order given: set-caves | generate-caves | paint-tiles |\n"
    "                                    remove-tiles | remove-caves\n"
    "check: validates a built level; one line per problem, exit status 1 if there is any\n";

// The number must use up the whole text: "12" passes, while "12x", "+3", an empty string and a
// number too big for int are refused. A minus sign is accepted, so a range has to be checked by
// whoever uses the value.
bool ParseInt(const std::string& text, int& value) {
  const char* first = text.data();
  const char* last = first + text.size();
  auto [end, ec] = std::from_chars(first, last, value);
  return ec == std::errc() && end == last && first != last;
}

// Empty text is a valid, empty list, which differs from not giving the option. Otherwise each
// piece between commas must be a number, so "0,,1" and "0,1," fail; on failure `values` may hold
// the pieces read so far.
bool ParseList(const std::string& text, std::vector<int>& values) {
  values.clear();
  if (text.empty()) return true;
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    int v = 0;
    // On the last piece `comma` is npos, so the count is larger than what is left and substr stops
    // at the end of the text.
    if (!ParseInt(text.substr(start, comma - start), v)) return false;
    values.push_back(v);
    if (comma == std::string::npos) return true;
    start = comma + 1;
  }
}

int Usage(const std::string& problem) {
  std::cerr << "frostpeak-level: " << problem << "\n" << kUsage;
  // Status 2 keeps command-line mistakes apart from the 1 that Run gives for refused or failed
  // work.
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  leveltool::Request request;
  bool check = false;
  const auto& known = leveltool::OperationNames();
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as the option's value and moves `i` past it, so the loop does not
    // read it again. A leading dash does not matter: "--floor-count -3" gives "-3".
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      return 0;
    } else if (a == "--floor-count") {
      int n = 0;
      if (!value(v) || !ParseInt(v, n)) return Usage("--floor-count needs a whole number");
      request.floorCount = n;
    } else if (a == "--cave-types") {
      std::vector<int> types;
      if (!value(v) || !ParseList(v, types))
        return Usage("--cave-types needs whole numbers separated by commas");
      request.caveTypes = types;
    } else if (a == "--assets") {
      if (!value(request.assetsDir)) return Usage("--assets needs a folder");
    } else if (a.rfind("--", 0) == 0) {
      // Tested before the scene file, or a mistyped option would be taken as the file name.
      return Usage("unknown option " + a);
    } else if (request.sceneFile.empty()) {
      // The first argument that is not an option lands here, even the word "check".
      request.sceneFile = a;
    } else if (a == "check") {
      check = true;
    } else if (std::find(known.begin(), known.end(), a) != known.end()) {
      // Repeats are kept: an operation named twice is passed on twice.
      request.operations.push_back(a);
    } else {
      return Usage("unknown operation " + a);
    }
  }
  if (request.sceneFile.empty()) return Usage("no scene file given");
  if (check) {
    // --assets stays allowed, since CheckLevel takes the folder too.
    if (!request.operations.empty() || request.floorCount || request.caveTypes)
      return Usage("check runs on its own, with no operation or setting");
    return leveltool::CheckLevel(request.sceneFile, request.assetsDir, std::cout, std::cerr);
  }
  if (request.operations.empty() && !request.floorCount && !request.caveTypes)
    return Usage("nothing to do: give an operation or a setting");
  return leveltool::Run(request, std::cout, std::cerr);
}
