#pragma once
// How forgiving a winning run is: the share of its replays, with every press and release moved
// by a random few frames, that still catch the bonus bird; for every floor, how many frames
// wide the window is in which holding the direction after the jump through the hole lands the
// climber on the floor above; and how a level goes for a person (the player model, Person.h).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Jobs.h"
#include "Pool.h"

namespace solve {

struct JitterShare {
  int frames = 0;  // k: presses and releases moved by -k..k
  int won = 0, runs = 0;
  // Where the runs that did not win were lost: by floor (the bonus stage's floors counted on),
  // and to what (a creature's name, "fell", ...), the commonest first.
  std::vector<int> lostOnFloor;
  std::vector<std::pair<std::string, int>> lostTo;
};

// `samples` replays for each k of 1, 2 and 3, drawn from `seed`.
std::vector<JitterShare> JitterFigure(Pool& pool, const std::string& text, const Trace& trace,
                                      int samples, uint64_t seed, uint64_t* frames);

struct HoleWindow {
  int fromFloor = 0, toFloor = 0;  // toFloor 0: into the bonus stage
  int jumpFrame = 0;
  int dir = 0;                // the way the run steers
  int width = 0;              // frames of hold starts that land on the floor above
  int first = -1, last = -1;  // the earliest and latest of them, after the jump
  int otherWidth = 0;         // the same steering the other way
  // Frames, of the 21 from 10 before the run's press to 10 after, at which pressing the jump
  // (and steering as long after it as the run does) lands the climber on the floor above.
  int pressWidth = 0;
  int pressFirst = 0, pressLast = 0;  // the earliest and latest, from the run's press
};

// For every jump of the run that climbs a floor below the bonus stage.
std::vector<HoleWindow> HoleWindows(Pool& pool, const std::string& text, const Trace& trace,
                                    uint64_t* frames);

// The player model's games of a level, and how they went.
struct PlayerShare {
  int games = 0;
  int reachedBonus = 0, caught = 0;
  int triesLost = 0;  // in all games
  int gamesOver = 0;
  // Tries lost from each floor, and to what (the commonest first); how the games ended.
  std::vector<int> lostOnFloor;
  std::vector<std::pair<std::string, int>> lostTo;
  std::vector<std::pair<std::string, int>> lostWhere;  // "floor F: what", the commonest first
  std::vector<std::pair<std::string, int>> ends;
  double meanFrames = 0;
};

// `games` games, the person's draws of game i seeded from `seed` and i.
PlayerShare PlayerFigure(Pool& pool, int games, uint64_t seed, const PersonOptions& options,
                         uint64_t* frames);

}  // namespace solve
