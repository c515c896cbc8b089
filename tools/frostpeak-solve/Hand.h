#pragma once
// A person's hands and eyes, for the player model: where a move decides something by counting
// frames (the wait, the jumps after landing, the steer after the jump) or by where the climber
// has got to (the end of a walk), a person does it a little early or late; now and then a person
// waits a while longer before the jump that climbs; and a creature, a platform or the bird is seen
// only a reaction time after it was there, so that what a move does about them is decided late.
// Without noise (the default options but a zero noise and hesitation) a hand still sees late:
// that is the person's move as meant, which the model tries before choosing it.
#include <cstdint>
#include <random>

namespace solve {

struct HandOptions {
  double noise = 3;          // frames: the standard deviation of a press's or hold's timing
  double hesitation = 0.2;   // the share of climbing jumps pressed after a hesitation
  int hesitationLeast = 10;  // frames
  int hesitationMost = 30;
  int reaction = 15;  // frames from something happening in view to acting on it (250 ms)
};

class Hand {
 public:
  Hand(uint64_t seed, const HandOptions& options);

  // A draw of the timing noise, in whole frames (0 without noise).
  int Noise();
  // A count of frames as a person keeps it: `planned` moved by the noise, never below `least`.
  int Count(int planned, int least = 0);
  // Frames of hesitation before a climbing jump: mostly none.
  int Hesitation();
  int reaction() const { return options_.reaction; }

 private:
  std::mt19937_64 rng_;
  HandOptions options_;
};

}  // namespace solve
