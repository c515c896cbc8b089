#pragma once
// The game's process-wide values (the climber's tries and flags, the score, the winner bonus, the
// countdown), put back as a fresh process has them: for runs played one after another in process.
namespace game {

void ResetProcessValues();

}  // namespace game
