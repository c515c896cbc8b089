#pragma once
// Whether the player asked for reduced motion: what moves only to be looked at (drifting clouds,
// falling snow) then stands still. A process-wide switch, as the game's other player settings
// are; nothing of play reads it.
namespace game {

bool MotionReduced();
void SetMotionReduced(bool reduced);

}  // namespace game
