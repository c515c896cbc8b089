#pragma once
// A behaviour for interface tests: it notes every operation a button calls on it, and has no
// operation named "Unknown".
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace uitest {

class CallCounter : public engine::Behaviour {
  FP_KIND(CallCounter)
 public:
  std::vector<std::string> calls;

  bool Call(const std::string& operation) override {
    if (operation == "Unknown") return false;
    calls.push_back(operation);
    return true;
  }
};

}  // namespace uitest
