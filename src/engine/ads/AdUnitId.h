#pragma once
// The form of an advertising unit identifier: "ca-app-pub-", a 16-digit publisher number, "/" and
// a 10-digit unit number.
#include <string_view>

namespace engine::ads {

bool IsWellFormedAdUnitId(std::string_view id);

}  // namespace engine::ads
