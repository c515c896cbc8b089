/*
 * Turns a recording into text and back, plays it as one input state a frame, and makes slightly
 * shifted copies of it. Events are kept in frame order throughout: the parser refuses a frame that
 * goes backwards, the shifting sorts again at its end, and the cursor relies on the order to walk
 * the list once.
 */
#include "Recording.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace solve {

namespace {

std::string Line(const Event& e) {
  const std::string f = std::to_string(e.frame);
  switch (e.kind) {
    case Event::Kind::Hold:
      return f + " hold Horizontal " + (e.dir < 0 ? "-1" : "1");
    case Event::Kind::Release:
      return f + " release Horizontal";
    case Event::Kind::Jump:
      return f + " press Space";
    case Event::Kind::Hammer:
      return f + " press F";
    case Event::Kind::AdClose:
      return f + " adclose";
  }
  return f;
}

}  // namespace

std::string ToText(const Recording& r, const std::vector<std::string>& comments) {
  std::string out;
  for (const std::string& c : comments) out += c.empty() ? "#\n" : "# " + c + "\n";
  for (const Event& e : r) out += Line(e) + "\n";
  return out;
}

Recording FromText(const std::string& text, const std::string& sourceName) {
  Recording r;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string s; words >> s;) w.push_back(s);
    if (w.empty() || w[0][0] == '#') continue;
    const auto fail = [&](const std::string& why) {
      return std::runtime_error(sourceName + ":" + std::to_string(number) + ": " + why);
    };
    Event e;
    try {
      size_t used = 0;
      e.frame = std::stoi(w[0], &used);
      // stoi stops at the first character that is no digit, so "12x" would pass as 12 without the
      // check that the whole word was used.
      if (used != w[0].size() || e.frame < 0) throw std::invalid_argument("frame");
    } catch (const std::exception&) {
      throw fail("bad frame number '" + w[0] + "'");
    }
    if (w.size() == 4 && w[1] == "hold" && w[2] == "Horizontal" &&
        (w[3] == "1" || w[3] == "+1" || w[3] == "-1")) {
      e.kind = Event::Kind::Hold;
      e.dir = w[3] == "-1" ? -1 : 1;
    } else if (w.size() == 3 && w[1] == "release" && w[2] == "Horizontal") {
      e.kind = Event::Kind::Release;
    } else if (w.size() == 3 && w[1] == "press" && w[2] == "Space") {
      e.kind = Event::Kind::Jump;
    } else if (w.size() == 3 && w[1] == "press" && w[2] == "F") {
      e.kind = Event::Kind::Hammer;
    } else if (w.size() == 2 && w[1] == "adclose") {
      e.kind = Event::Kind::AdClose;
    } else {
      throw fail("the solver plays only hold/release Horizontal, press Space, press F and adclose");
    }
    // Equal frames are allowed, and such events keep the order of their lines.
    if (!r.empty() && e.frame < r.back().frame)
      throw fail("frame " + w[0] + " comes after frame " + std::to_string(r.back().frame));
    r.push_back(e);
  }
  return r;
}

Recording FromFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return FromText(text.str(), path);
}

engine::input::InputState Cursor::Next() {
  engine::input::InputState s;
  const Recording& r = *r_;
  // Takes every event due by this frame, so several can share one. Of two axis events on the same
  // frame the later in the list decides.
  for (; next_ < r.size() && r[next_].frame <= frame_; ++next_) {
    const Event& e = r[next_];
    switch (e.kind) {
      case Event::Kind::Hold:
        horizontal_ = static_cast<float>(e.dir);
        break;
      case Event::Kind::Release:
        horizontal_ = 0;
        break;
      case Event::Kind::Jump:
        s.SetKeyDown(engine::input::Key::Space);
        s.SetKeyHeld(engine::input::Key::Space);
        break;
      case Event::Kind::Hammer:
        s.SetKeyDown(engine::input::Key::F);
        s.SetKeyHeld(engine::input::Key::F);
        break;
      case Event::Kind::AdClose:
        s.adClose = true;
        break;
    }
  }
  // The axis keeps its value between calls until another hold or a release, while key presses live
  // in the fresh state and so last one frame.
  s.horizontal = horizontal_;
  ++frame_;
  return s;
}

Recording Jitter(const Recording& r, int k, std::mt19937_64& rng, int from) {
  std::uniform_int_distribution<int> shift(-k, k);
  Recording out = r;
  // Starts from the last hold or release before `from`, and goes up with each one moved, so no
  // axis event can land ahead of the one before it.
  int axisFloor = 0;  // the frame of the axis' last moved event
  for (Event& e : out) {
    if (e.frame < from) {
      if (e.kind == Event::Kind::Hold || e.kind == Event::Kind::Release) axisFloor = e.frame;
      continue;
    }
    int f = std::max(from, e.frame + shift(rng));
    if (e.kind == Event::Kind::Hold || e.kind == Event::Kind::Release) {
      // With k = 2, a hold at 20 moved to 22 and its release at 21 moved to 19 would swap; the
      // release is raised to 22 instead.
      f = std::max(f, axisFloor);
      axisFloor = f;
    }
    e.frame = f;
  }
  // Jumps and other presses are free to pass the axis events, so the list needs sorting again. The
  // sort must be stable: a hold and release brought to the same frame have to stay in that order,
  // or the axis would be left held.
  std::stable_sort(out.begin(), out.end(),
                   [](const Event& a, const Event& b) { return a.frame < b.frame; });
  return out;
}

}  // namespace solve
