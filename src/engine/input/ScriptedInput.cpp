#include "engine/input/ScriptedInput.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <stdexcept>
#include <utility>

#include "engine/platform/Files.h"

namespace engine::input {
namespace {

using Args = std::vector<std::string_view>;

// A problem with one line; the parser adds where it is.
struct LineError {
  std::string problem;
};

// What the script has set up so far, so that lines which depend on it can be checked as they are
// read rather than failing quietly during the run.
struct ParseContext {
  std::map<int, Vec2> fingersDown;  // finger -> last position
  bool heldHorizontal = false;
  bool heldVertical = false;
};

// The argument limits count the words after the event's name. They are checked before parse is
// called, so a parse function may index args up to minArgs without a check of its own.
struct EventSpec {
  std::string_view name;  // one or two words
  std::string_view args;  // for the usage line
  size_t minArgs;
  size_t maxArgs;
  ScriptedInput::Action (*parse)(const Args& args, ParseContext& ctx);
};

// A word of the script as a message shows it: a long one (a script may hold anything) is cut, so
// that one bad word makes one short line, on the screen and in the log.
std::string Quoted(std::string_view s) {
  constexpr size_t kShown = 40;
  if (s.size() <= kShown) return "'" + std::string(s) + "'";
  return "'" + std::string(s.substr(0, kShown)) + "...' (" + std::to_string(s.size()) + " bytes)";
}

int ParseFinger(std::string_view text) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use, so the end test is what rejects "3x"; a
  // number too large for int sets ec.
  if (ec != std::errc() || end != text.data() + text.size() || value < 0)
    throw LineError{"finger must be a whole number 0 or more, got " + Quoted(text)};
  return value;
}

float ParseCoordinate(std::string_view text) {
  // strtof needs a terminated string, which a view into the script does not provide.
  std::string copy(text);
  char* end = nullptr;
  float value = std::strtof(copy.c_str(), &end);
  // The finite test turns away "nan" and "inf", which strtof accepts, and also values such as 1e99
  // that overflow to infinity.
  if (copy.empty() || end != copy.c_str() + copy.size() || !std::isfinite(value))
    throw LineError{"canvas coordinate must be a number, got " + Quoted(text)};
  return value;
}

Vec2 ParsePoint(const Args& args, size_t first) {
  return {ParseCoordinate(args[first]), ParseCoordinate(args[first + 1])};
}

// Returns the flag of the named axis in the context and whether it is the horizontal one.
bool& AxisHeld(std::string_view name, ParseContext& ctx, bool* horizontal) {
  if (name == "Horizontal") {
    *horizontal = true;
    return ctx.heldHorizontal;
  }
  if (name == "Vertical") {
    *horizontal = false;
    return ctx.heldVertical;
  }
  throw LineError{"unknown axis " + Quoted(name) + " (Horizontal or Vertical)"};
}

// Holding an axis that is already held is allowed: the later value replaces the earlier one, with
// no release between them.
ScriptedInput::Action ParseHold(const Args& args, ParseContext& ctx) {
  bool horizontal = false;
  bool& held = AxisHeld(args[0], ctx, &horizontal);
  float value = 0;
  if (args[1] == "-1")
    value = -1;
  else if (args[1] == "1" || args[1] == "+1")
    value = 1;
  else
    throw LineError{"hold takes -1 or 1, got " + Quoted(args[1])};
  held = true;
  // The action runs long after the script's text may be gone, so it captures plain values, never
  // the views in args.
  return [horizontal, value](InputState& s) { (horizontal ? s.horizontal : s.vertical) = value; };
}

ScriptedInput::Action ParseRelease(const Args& args, ParseContext& ctx) {
  bool horizontal = false;
  bool& held = AxisHeld(args[0], ctx, &horizontal);
  // The check follows the script's order, so a release needs an earlier hold of the same axis that
  // has not been released yet.
  if (!held) throw LineError{std::string(args[0]) + " is not held"};
  held = false;
  return [horizontal](InputState& s) { (horizontal ? s.horizontal : s.vertical) = 0; };
}

Key ParseKey(std::string_view name) {
  std::optional<Key> key = KeyFromName(name);
  if (!key) {
    std::string known;
    for (int i = 0; i < kKeyCount; ++i)
      known += (i ? ", " : "") + std::string(KeyName(static_cast<Key>(i)));
    throw LineError{"unknown key " + Quoted(name) + " (keys: " + known + ")"};
  }
  return *key;
}

ScriptedInput::Action ParsePress(const Args& args, ParseContext&) {
  const Key k = ParseKey(args[0]);
  return [k](InputState& s) {
    s.SetKeyDown(k);
    s.SetKeyHeld(k);
  };
}

// A gamepad's button that stands for the key, as the window's input reads one.
ScriptedInput::Action ParsePad(const Args& args, ParseContext&) {
  const Key k = ParseKey(args[0]);
  return [k](InputState& s) {
    s.SetKeyDown(k);
    s.SetKeyHeld(k);
    s.padPressed = true;
  };
}

ScriptedInput::Action TouchAction(int finger, Vec2 pos, Phase phase) {
  return [finger, pos, phase](InputState& s) { s.touches.push_back({finger, pos, phase}); };
}

ScriptedInput::Action ParseTouchDown(const Args& args, ParseContext& ctx) {
  int finger = ParseFinger(args[0]);
  Vec2 pos = ParsePoint(args, 1);
  if (ctx.fingersDown.count(finger))
    throw LineError{"finger " + std::to_string(finger) + " is already down"};
  ctx.fingersDown[finger] = pos;
  return TouchAction(finger, pos, Phase::Began);
}

ScriptedInput::Action ParseTouchMove(const Args& args, ParseContext& ctx) {
  int finger = ParseFinger(args[0]);
  Vec2 pos = ParsePoint(args, 1);
  auto it = ctx.fingersDown.find(finger);
  if (it == ctx.fingersDown.end())
    throw LineError{"finger " + std::to_string(finger) + " is not down"};
  // Remembered so that a later touch up without coordinates ends here.
  it->second = pos;
  return TouchAction(finger, pos, Phase::Moved);
}

ScriptedInput::Action ParseTouchUp(const Args& args, ParseContext& ctx) {
  int finger = ParseFinger(args[0]);
  // The table can only give a range of 1 to 3 arguments, so a lone <x> has to be refused here.
  if (args.size() == 2) throw LineError{"touch up takes both <x> and <y>, or neither"};
  auto it = ctx.fingersDown.find(finger);
  if (it == ctx.fingersDown.end())
    throw LineError{"finger " + std::to_string(finger) + " is not down"};
  // After "5 touch down 0 100 200", the line "9 touch up 0" ends the touch at (100, 200). The
  // position must be read before the erase below, which invalidates the iterator.
  Vec2 pos = args.size() == 3 ? ParsePoint(args, 1) : it->second;
  // Frees the finger number, so a later touch down may use it again.
  ctx.fingersDown.erase(it);
  return TouchAction(finger, pos, Phase::Ended);
}

ScriptedInput::Action ParseQuit(const Args&, ParseContext&) {
  return [](InputState& s) { s.quitRequested = true; };
}

ScriptedInput::Action ParseAdClose(const Args&, ParseContext&) {
  return [](InputState& s) { s.adClose = true; };
}

// Every event a script may hold. A new event is one more row here and one more paragraph in
// docs/input-format.md.
const EventSpec kEvents[] = {
    {"hold", "Horizontal|Vertical -1|1", 2, 2, ParseHold},
    {"release", "Horizontal|Vertical", 1, 1, ParseRelease},
    {"press", "<key>", 1, 1, ParsePress},
    {"pad", "<key>", 1, 1, ParsePad},
    {"touch down", "<finger> <x> <y>", 3, 3, ParseTouchDown},
    {"touch move", "<finger> <x> <y>", 3, 3, ParseTouchMove},
    {"touch up", "<finger> [<x> <y>]", 1, 3, ParseTouchUp},
    {"quit", "", 0, 0, ParseQuit},
    {"adclose", "", 0, 0, ParseAdClose},
};

// The words are views into `line` and are never empty. A carriage return counts as a blank, so
// scripts with Windows line ends parse the same.
Args Split(std::string_view line) {
  Args words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// The number of words of `name` that open `words`, or 0 when it does not match.
size_t Matches(std::string_view name, const Args& words, size_t from) {
  Args nameWords = Split(name);
  // The subtraction is unsigned, so `from` must not exceed words.size(); the constructor makes
  // sure of two words before it calls with 1.
  if (words.size() - from < nameWords.size()) return 0;
  for (size_t i = 0; i < nameWords.size(); ++i)
    if (words[from + i] != nameWords[i]) return 0;
  return nameWords.size();
}

std::string Usage(const EventSpec& spec) {
  std::string usage = "<frame> " + std::string(spec.name);
  if (!spec.args.empty()) usage += " " + std::string(spec.args);
  return usage;
}

std::string UnknownEvent(const Args& words) {
  std::string name(words[1]);
  // Touch events have two-word names, so the second word is quoted too: "touch sideways" is
  // reported whole.
  if (words.size() > 2 && name == "touch") name += " " + std::string(words[2]);
  std::string known;
  for (const EventSpec& spec : kEvents)
    known += (known.empty() ? "" : ", ") + std::string(spec.name);
  return "unknown event " + Quoted(name) + " (events: " + known + ")";
}

int ParseFrame(std::string_view text) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size())
    throw LineError{"line must start with a frame number, got " + Quoted(text)};
  if (value < 0) throw LineError{"frame number must be 0 or more, got " + Quoted(text)};
  return value;
}

}  // namespace

ScriptedInput::ScriptedInput(std::string_view text, std::string sourceName) {
  ParseContext ctx;
  int lineNo = 0;
  size_t pos = 0;
  // With <=, an empty text or one that ends in a newline gives one last empty line, which is
  // skipped. After the final line pos is size + 1, which ends the loop.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    Args words = Split(line);
    // Only a line whose first word starts with '#' is a comment; a '#' further on is read as an
    // argument. Skipped lines still count in lineNo.
    if (words.empty() || words[0].front() == '#') continue;
    try {
      int frame = ParseFrame(words[0]);
      // Equal frames are fine and their actions run in script order. A decreasing frame would
      // never equal Poll's counter when its turn came, and would block every step after it.
      if (!steps_.empty() && frame < steps_.back().frame)
        throw LineError{"frame " + std::to_string(frame) + " comes after frame " +
                        std::to_string(steps_.back().frame) + "; frames must not decrease"};
      if (words.size() < 2) throw LineError{"frame " + std::string(words[0]) + " has no event"};
      const EventSpec* spec = nullptr;
      size_t nameWords = 0;
      for (const EventSpec& candidate : kEvents) {
        size_t n = Matches(candidate.name, words, 1);
        // Keeps the row that matches the most words. For "3 touch down 0 10 20" nameWords becomes
        // 2, so the arguments start at word 3 and are "0", "10" and "20".
        if (n > nameWords) spec = &candidate, nameWords = n;
      }
      if (!spec) throw LineError{UnknownEvent(words)};
      Args args(words.begin() + 1 + static_cast<std::ptrdiff_t>(nameWords), words.end());
      if (args.size() < spec->minArgs || args.size() > spec->maxArgs)
        throw LineError{"wrong number of arguments for " + std::string(spec->name) +
                        "; expected: " + Usage(*spec)};
      steps_.push_back({frame, spec->parse(args, ctx)});
    } catch (const LineError& e) {
      // The helpers know only what is wrong; the source name and line number, counted from 1, are
      // added here. The first bad line ends the parse.
      throw std::runtime_error(sourceName + ":" + std::to_string(lineNo) + ": " + e.problem);
    }
  }
}

ScriptedInput ScriptedInput::FromFile(const std::string& path) {
  std::string why;
  const std::optional<std::string> text = ReadWholeText(path, kMaxTextFileBytes, &why);
  if (!text) throw std::runtime_error(path + ": cannot read the input script: " + why);
  return ScriptedInput(*text, path);
}

const InputState& ScriptedInput::Poll() {
  // Axes are held across frames; everything else belongs to a single frame.
  InputState next;
  next.horizontal = state_.horizontal;
  next.vertical = state_.vertical;
  state_ = std::move(next);
  // Frames start at 0, never decrease in the list and are visited one by one, so each step is met
  // exactly once. With "0 hold Horizontal 1" and "3 release Horizontal", the axis reads 1 in
  // frames 0 to 2 and 0 from frame 3.
  while (cursor_ < steps_.size() && steps_[cursor_].frame == nextFrame_)
    steps_[cursor_++].apply(state_);
  ++nextFrame_;
  return state_;
}

}  // namespace engine::input
