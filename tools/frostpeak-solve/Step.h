#pragma once
// One move of the climber up the level, as the solver plays it: stand a while, walk to a column,
// break the brick overhead with a first jump, jump again and steer sideways onto the floor above;
// or, in the bonus stage, wait for a platform (or the bird) to come over and jump to it. The move
// is played on the game itself, deciding each frame's input from what the last frame left (so a
// walk stops where the climber really is); the events it makes are the recording of the move.
#include <string>

#include "Recording.h"
#include "Simulation.h"

namespace solve {

class Hand;

struct Step {
  int waitBefore = 0;  // frames standing still first
  // A few frames' walk straight after the wait (on a platform, to get nearer where the bird
  // flies).
  int nudgeDir = 0;
  int nudgeFrames = 0;
  bool walk = false;
  int column = 0;   // where to walk to (its middle)
  int walkDir = 0;  // the way to walk there: -1 or +1 (through a passage if that is the way)
  // While bricks lie overhead the climber jumps to break them first, one a jump, this many
  // frames after standing still (or landing).
  int breakDelay = 6;
  // Where there are bricks overhead, jump at them twice before climbing (see PlayStep).
  bool twice = true;
  // Whether to break the bricks overhead first; without, the climbing jump comes at once (the
  // run being measured broke them already, and its climber may stand at the edge of the hole).
  bool breakBricks = true;
  int jumpDelay = 10;  // frames from standing still (or landing) to the jump that climbs
  // What the jump is aimed at: it waits (at most aimLimit frames) until the target will be over
  // the climber aimLead frames after the jump, at the middle of the time it would be.
  enum class Aim { None, Platform, Bird };
  Aim aim = Aim::None;
  int aimLead = 30;
  int aimLimit = 600;
  // While waiting for the bird, walk back toward the middle of the stage, where every bird turns,
  // when the platform carries the climber away from it.
  bool keepMiddle = false;
  int steerDir = 0;     // -1, 0 or +1: held in the air after the jump
  int steerDelay = 16;  // frames from the jump to the steer
  int settle = 8;       // frames to stand after landing
  // While standing, swing the hammer at creatures that come near (see Guard in Step.cpp).
  bool guard = true;

  std::string Describe() const;
};

struct StepResult {
  bool ok = false;     // landed higher, or caught the bird, without losing anything
  bool won = false;    // the bonus bird is caught
  std::string why;     // what went wrong, when not ok
  int breaks = 0;      // jumps that broke bricks overhead
  int jumpFrame = -1;  // the frame of the last jump
  int landFrame = -1;  // the frame it landed on after that jump
  int endFrame = 0;    // frames played when the move ended
  Observation end;
};

// The climber's height must rise at least this much for a move to count.
constexpr float kRise = 0.3f;
// Heights above the climber's feet (a platform's top) or head (the bird) that a jump reaches.
constexpr float kLeastRise = 0.15f;
constexpr float kReach = 0.6f;

// Plays `step` from where `sim` stands, appending its events to `out`: exactly as planned, or as
// a person would with `hand` (Hand.h). The solver's won move is played on to the tally; a
// person's ends at the catch. `sim` must keep its sight (Simulation::KeepSight) for a hand.
StepResult PlayStep(Simulation& sim, const Step& step, Recording& out, Hand* hand = nullptr);

// Whether the move that began at frame `from` at height `startY` came off: `r` replayed from the
// start up to frame `end` loses nothing and ends standing higher, or catches the bird.
// `why` (if given) names what went wrong: the creature nearest when a try was lost, or "fell".
bool MoveHolds(Simulation& sim, const Recording& r, int from, int end, float startY, int startLife,
               std::string* why = nullptr);

}  // namespace solve
