#pragma once
// A run's input as the solver makes it: the horizontal axis held and released, the jump and the
// hammer pressed, an advertisement closed, each on its frame. It is written in the recorded-input
// format (docs/input-format.md) and turned back into each frame's input exactly as that format
// plays.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/input/InputState.h"

namespace solve {

struct Event {
  enum class Kind { Hold, Release, Jump, Hammer, AdClose };
  int frame = 0;
  Kind kind = Kind::Jump;
  int dir = 0;  // -1 or +1 for Hold
  friend bool operator==(const Event&, const Event&) = default;
};

using Recording = std::vector<Event>;

// One line of the format per event, after the comment lines given (each without its "# ").
std::string ToText(const Recording& r, const std::vector<std::string>& comments = {});
// Reads the events the solver writes (hold/release Horizontal, press Space, press F, adclose); any
// other event, or a line that does not fit, throws std::runtime_error naming the line.
Recording FromText(const std::string& text, const std::string& sourceName);
Recording FromFile(const std::string& path);

// Gives each frame's input in turn, from frame 0, as the recorded-input format plays the events.
class Cursor {
 public:
  explicit Cursor(const Recording& r) : r_(&r) {}
  engine::input::InputState Next();
  int frame() const { return frame_; }

 private:
  const Recording* r_;
  size_t next_ = 0;
  int frame_ = 0;
  float horizontal_ = 0;
};

// Every event moved by a whole number of frames drawn from -k..k, with the axis' holds and
// releases kept in their order (a release never comes before the hold it ends) and no frame
// below `from`; events before `from` stay where they are.
Recording Jitter(const Recording& r, int k, std::mt19937_64& rng, int from = 0);

}  // namespace solve
