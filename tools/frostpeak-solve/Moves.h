#pragma once
// The moves worth trying from a place, likeliest first: on a floor, climbing at the nearest
// columns with bricks overhead and somewhere to land beside the hole, at once or after a wait for
// a creature to pass; in the bonus stage, jumping at the bird or the next platform up when it
// comes over, or after a wait. The solver tries them all; the player model takes the first that
// a person could do reliably.
#include <vector>

#include "Jobs.h"
#include "Step.h"

namespace solve {

// Frames the climber stands still at the level's start before the first move.
constexpr int kFirstFrames = 10;

// For a person (`forPerson`), a climb steers toward the middle of the band first, keeping clear of
// the sides (where a climber between steel and its own hole can go no further), and in the bonus
// stage the next platform up is also jumped at after waits: a person cannot go back in time to
// reach a platform when the bird will come over it, as the solver's search does.
std::vector<Step> MovesFrom(const Place& place, bool forPerson = false);

}  // namespace solve
