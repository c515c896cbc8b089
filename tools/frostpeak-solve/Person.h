#pragma once
// The player model: a whole game of a level played as a person would play it, move by move from
// wherever the last move really left the climber. Before each move the person chooses, from the
// moves worth trying there (Moves.h, likeliest first: at once at the nearest hole, then after a
// wait for a creature to pass, then elsewhere), the first that comes off as meant and also when
// played with a person's timing in a few tries of imagination; then plays it with a person's hands
// (Hand.h): timing noise, now and then a hesitation, and what moves seen a reaction time late. A
// missed jump is tried again from where it left the climber; a lost try from where the climber
// comes back, until the game is over.
#include <cstdint>
#include <string>
#include <vector>

#include "Hand.h"
#include "Simulation.h"

namespace solve {

struct PersonOptions {
  HandOptions hand;
  int judge = 3;            // tries with a person's timing before the person counts on a move
  int planTries = 48;       // moves tried as meant, at most, before going with the best found
  int bonusPlanTries = 45;  // the same in the bonus stage, where the waits are many
  int enough = 12;          // moves that came off as meant, enough to choose among
  bool verbose = false;     // a line on the standard error for every move played
};

// How one game went.
struct Game {
  bool reachedBonus = false;        // stood in the bonus stage
  bool caught = false;              // caught the bonus bird
  int triesLost = 0;                // 0, 1, or 2 (the game is over)
  std::vector<int> lostOn;          // the floor each try was lost from
  std::vector<std::string> lostTo;  // and to what: a creature's name, or "fell"
  int frames = 0;
  int moves = 0;
  std::string end;  // how it ended
};

// Plays one game on `sim`, the person's draws seeded by `seed`.
Game PlayGame(Simulation& sim, uint64_t seed, const PersonOptions& options);

}  // namespace solve
