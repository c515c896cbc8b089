#pragma once
// The names closest to a misspelt one, for the level tools' messages ("did you mean ...").
#include <string>
#include <vector>

namespace app {

// Up to `count` of `names`, the closest to `name` first (fewest letters to add, drop or change;
// case is ignored; ties keep the order given). Names too far off to be meant are left out.
std::vector<std::string> NearestNames(const std::string& name,
                                      const std::vector<std::string>& names, size_t count = 3);

// "\"A\", \"B\" or \"C\"".
std::string OrList(const std::vector<std::string>& names);

}  // namespace app
