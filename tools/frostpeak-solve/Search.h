#pragma once
// The search for a winning run: from the level's start, move by move (a climb to the floor
// above, a hop to a higher platform, the jump into the bonus bird), each move tried in the game
// after the input found so far. Of the moves that come off, those whose input still works with
// every press and release moved a few frames are preferred, as a player's run would be; when no
// move comes off from a place, the search goes back to another place it reached.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Jobs.h"
#include "Pool.h"
#include "Recording.h"
#include "Step.h"

namespace solve {

struct SearchOptions {
  double budgetSeconds = 600;
  int jitterFrames = 2;   // how far a move's presses and releases are moved to test it
  int jitterSamples = 6;  // how many such replays a move that came off gets
  bool verbose = false;   // a line for every move tried
};

// A place the search reached: the input that leads there, and what stood there.
struct Node {
  Recording recording;
  int frames = 0;     // frames played to get there
  int moveStart = 0;  // frames played when its last move began
  Place place;
  int depth = 0;
  double robust = 1;  // share of the jittered replays of its last move that came off
  std::vector<std::string> moves;
  // Moves from here tried so far; a place is tried again from the next one when what its first
  // moves led to came to nothing.
  size_t nextMove = 0;
  int tried = 0;
};

class Search {
 public:
  Search(Pool& pool, SearchOptions options);
  // The winning run, or nothing when the budget ran out first.
  std::optional<Node> Run();

  uint64_t framesSimulated() const { return frames_; }
  uint64_t runs() const { return runs_; }
  double Elapsed() const;
  int bestFloor() const { return bestFloor_; }

 private:
  // The places one move from `node`, best first.
  std::vector<Node> Expand(Node& node);
  bool MoreToTry(const Node& node) const;
  double Robustness(const Node& node, const Tried& tried);
  void Progress(const Node& node, const std::string& what, bool always);

  Pool& pool_;
  SearchOptions options_;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point lastLine_;
  uint64_t frames_ = 0;
  uint64_t runs_ = 0;
  int bestFloor_ = 0;
  int bestDepth_ = -1;
};

}  // namespace solve
