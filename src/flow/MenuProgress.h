#pragma once
// The menu's line of progress: the mountain PLAY goes on at, and the best total of the tallies so
// far (none before the first tally), read from the save file when the menu opens.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace game {

class MenuProgress : public engine::Behaviour {
  FP_KIND(MenuProgress)
 public:
  void Start() override;

  // "MOUNTAIN 3   BEST TOTAL 4210": the mountain PLAY starts and the save's running total.
  static std::string Line(int levelNo, int total);
};

}  // namespace game
