#pragma once
// The pieces of work the solver hands to its helpers, each played on a fresh run of the level
// from its start: a move tried after a prefix of input, a replay checked for a condition, a look
// at where a prefix leaves the climber, and a whole recording traced jump by jump.
#include <cstdint>
#include <string>
#include <vector>

#include "Person.h"
#include "Recording.h"
#include "Simulation.h"
#include "Step.h"

namespace solve {

// Columns the solver looks at: the whole painted width.
constexpr int kFirstColumn = -29, kLastColumn = 29;

// Two rows of the level around the climber, one character a column (see Cell).
struct Rows {
  int standing = 0;      // the row under the climber's feet
  std::string under;     // that row
  std::string overhead;  // the row of the floor above
  std::string beside;    // the row over the floor, where a steel post stands in the way
  Cell Under(int column) const { return At(under, column); }
  Cell Overhead(int column) const { return At(overhead, column); }
  Cell Beside(int column) const { return At(beside, column); }

 private:
  static Cell At(const std::string& row, int column);
};

struct Place {
  Observation obs;
  Rows rows;
  bool platformAbove = false;  // a stream of platforms within a jump overhead
  bool birdAbove = false;      // the birds fly within a jump overhead
};

struct Tried {
  StepResult result;
  Recording recording;  // the prefix and the move's events
  Place end;
};

// One jump of a traced run.
struct Jump {
  int frame = 0;       // the press
  int landFrame = -1;  // the first grounded frame after it
  float fromY = 0, toY = 0;
  int steerDir = 0;  // the direction held in the air, if any
  bool inBonusStage = false;
  int fromFloor = 0, toFloor = 0;
};

struct Trace {
  std::vector<Jump> jumps;
  int catchFrame = -1;     // the first frame with the winner bonus
  int levelEndFrame = -1;  // the first frame of "LevelEndScene"
  int framesPlayed = 0;
  int floorCount = 0;
  Observation atCatch;  // what stood after the catch frame
};

// Where the climber stands in `sim` now, and what is around it.
Place Look(Simulation& sim);

// Job texts, made on the solver's side.
std::string TryJob(const Recording& prefix, int from, const Step& step);
std::string HoldsJob(const Recording& r, int from, int end, float startY, int startLife);
std::string PlaceJob(const Recording& r, int end);
std::string TraceJob(const std::string& recordingText, int frameLimit);
std::string GameJob(uint64_t seed, const PersonOptions& options);

// Answers, read on the solver's side.
Tried ReadTried(const std::string& answer, uint64_t* frames);
// Whether the replay held, and where the climber stood when it ended.
bool ReadHolds(const std::string& answer, uint64_t* frames, Observation* last = nullptr,
               std::string* why = nullptr);
Place ReadPlace(const std::string& answer, uint64_t* frames);
Trace ReadTrace(const std::string& answer, uint64_t* frames);
Game ReadGame(const std::string& answer, uint64_t* frames);

// A helper's side: does the job on `sim` and answers it.
std::string DoJob(Simulation& sim, const std::string& job);

}  // namespace solve
