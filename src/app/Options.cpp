#include "app/Options.h"

#include <charconv>
#include <stdexcept>

#include "engine/ads/LocalAdConfig.h"

namespace app {

namespace {

// Both limits are included in the range. The message repeats the flag, the limits and the text as
// typed.
int64_t ParseInt(const std::string& flag, const std::string& text, int64_t min, int64_t max) {
  int64_t v = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The end pointer must have reached the end of the text, which refuses "12x". Empty text and
  // numbers too large for 64 bits come back as an error code.
  if (ec != std::errc() || p != text.data() + text.size() || v < min || v > max)
    throw UsageError{flag + " needs a whole number from " + std::to_string(min) + " to " +
                     std::to_string(max) + ", not \"" + text + "\""};
  return v;
}

}  // namespace

// The one description of the command line: --help prints it and the build makes the manual
// page, frostpeak(6), from what --help prints (tools/help-to-man), so the two cannot drift. Its
// shape is what that tool reads: a first line "name VERSION: summary", then sections headed
// "Title:" at the margin, entries "  TERM  text" with their text going on in the text's column.
const char* UsageText() {
  return "frostpeak " FROSTPEAK_VERSION
         R"(: climb a mountain floor by floor, breaking bricks from below

Usage:
  frostpeak [--data-dir DIR] [--seed N] [--scene NAME] [--assets DIR]
            [--headless --frames N] [--input FILE] [--dump FILE|-]
            [--screenshot FILE [--screenshot-frame N] [--screenshot-size WxH]]
            [--ads ITEMS] [--start-floor F] [--level-picture FILE] [--reduced-motion]
  frostpeak save show | save set levelNo=N highScore=N score=N | save reset   [--data-dir DIR]
  frostpeak store show | store set KEY=VALUE... | store clear                 [--data-dir DIR]
  frostpeak --help | --version

Description:
  A single-player arcade climbing game. The climber scales a mountain floor by floor, breaking
  the bricks it strikes from below, past monsters, birds and icicles, to a bonus stage with a
  bonus bird at the summit. Eight mountains; a tally after each; the progress is saved. Without
  options the game opens its window at the menu. Keys: arrows or A/D walk, Space jumps, F swings
  the hammer, Escape or P pauses, F11 or Alt+Enter switches fullscreen; a gamepad and touch play
  too.

Options:
  --data-dir DIR        where the save file, the key-value store and the log live
                        (default: $XDG_DATA_HOME/frostpeak, else ~/.local/share/frostpeak)
  --seed N              seed of the random-number generator (default: unseeded)
  --scene NAME          the scene to start in (default: Entry, the menu; levels are 1 to 8)
  --assets DIR          the game's assets folder (default: the one installed with the game)
  --headless            no window and no sound device; frames of exactly 1/60 s; needs --frames
  --frames N            stop after N frames
  --input FILE          headless: recorded input to play
  --dump FILE           at the end, write the game's state as JSON to FILE ("-": standard output)
  --screenshot FILE     headless: write a PNG of frame --screenshot-frame (default: the last
                        frame); exit 1 when the run ends before it
  --screenshot-frame N  the frame --screenshot shows
  --screenshot-size WxH
                        the screenshot's size in pixels, e.g. 844x390 (default 1068x600); the
                        screen then has that shape, and the interface is laid out for it
  --ads ITEMS           how the built-in advertisements behave, comma-separated: fail-load,
                        fail-show, delay=SECONDS (load time, default 0.5), reward=SECONDS
                        (watching time before a reward, default 5)
  --start-floor F       a development aid: start the level with the climber and the view on
                        floor F (a number), or at the bonus stage ("bonus")
  --level-picture FILE  write a PNG of the whole level (every floor and the bonus stage, its
                        creatures, the birds' routes and where icicles can hang) and stop; with
                        --headless --frames N, as it is after frame N
  --reduced-motion      the system asks for less motion: no shake of the picture, unless the
                        player's switch on the pause panel says otherwise (the web page passes it
                        for prefers-reduced-motion)
  --help                print this help and exit
  --version             print the game's version and exit

Commands:
  save show             print the save record (next level, best total, score) as JSON; exit 1
                        when there is none
  save set levelNo=N highScore=N score=N
                        write a save record
  save reset            remove the save record
  store show            print the key-value store as JSON
  store set KEY=VALUE...
                        store integers (plain numbers) and texts (anything else, or quoted)
  store clear           remove every key of the key-value store

Files (DATA is the data directory, see --data-dir):
  DATA/save.rag         the progress, replaced atomically on every save; an unreadable one is
                        renamed save.rag.unreadable-TIME and the game starts afresh
  DATA/store.sqlite     the key-value store that carries a level's counters to the tally
  DATA/prefs.json       the moves the first climb's signs have seen made, and the reduced-motion
                        switch
  DATA/frostpeak.log    the game's log (also written to standard error)
  DATA/frostpeak.lock   held by a running game: a second game on the same folder is refused

Exit status:
  0                     the game or the command ended normally
  1                     a fault stopped it (one line on standard error and in the log says why)
  2                     bad arguments (the reason and this help on standard error)
)";
}

const char* VersionText() {
  return FROSTPEAK_VERSION;
}

Options ParseOptions(const std::vector<std::string>& args) {
  Options o;
  size_t i = 0;
  auto value = [&](const std::string& flag) -> std::string {
    if (i + 1 >= args.size()) throw UsageError{flag + " needs a value"};
    return args[++i];
  };
  bool sawSubcommand = false;
  for (; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      o.command = Options::Command::Help;
      return o;
    } else if (a == "--version") {
      o.command = Options::Command::Version;
      return o;
    } else if (a == "--data-dir") {
      o.dataDir = value(a);
    } else if (a == "--assets") {
      o.assetsDir = value(a);
    } else if (a == "--seed") {
      o.seed = static_cast<uint64_t>(ParseInt(a, value(a), 0, INT64_MAX));
    } else if (a == "--scene") {
      o.scene = value(a);
      if (o.scene.empty()) throw UsageError{"--scene needs a name"};
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--reduced-motion") {
      o.reducedMotion = true;
    } else if (a == "--frames") {
      o.frames = static_cast<int>(ParseInt(a, value(a), 0, 100000000));
    } else if (a == "--input") {
      o.inputFile = value(a);
    } else if (a == "--dump") {
      o.dumpFile = value(a);
    } else if (a == "--screenshot") {
      o.screenshotFile = value(a);
    } else if (a == "--ads") {
      o.ads = value(a);
      try {
        engine::ads::ParseLocalAdConfig(o.ads);
      } catch (const std::invalid_argument& e) {
        throw UsageError{"--ads: " + std::string(e.what())};
      }
    } else if (a == "--start-floor") {
      o.startFloor = value(a);
      const bool number = !o.startFloor.empty() && o.startFloor.size() < 6 &&
                          o.startFloor.find_first_not_of("0123456789") == std::string::npos &&
                          o.startFloor[0] != '0';
      if (!number && o.startFloor != "bonus")
        throw UsageError{"--start-floor needs a floor number or \"bonus\", not \"" + o.startFloor +
                         "\""};
    } else if (a == "--level-picture") {
      o.levelPicture = value(a);
    } else if (a == "--screenshot-size") {
      const std::string size = value(a);
      const size_t x = size.find('x');
      if (x == std::string::npos)
        throw UsageError{"--screenshot-size needs WIDTHxHEIGHT, not \"" + size + "\""};
      o.screenshotWidth = static_cast<int>(ParseInt(a, size.substr(0, x), 16, 8192));
      o.screenshotHeight = static_cast<int>(ParseInt(a, size.substr(x + 1), 16, 8192));
    } else if (a == "--screenshot-frame") {
      o.screenshotFrame = static_cast<int>(ParseInt(a, value(a), 0, 100000000));
    } else if (!sawSubcommand && o.command == Options::Command::Play &&
               (a == "save" || a == "store")) {
      sawSubcommand = true;
      if (i + 1 >= args.size())
        throw UsageError{a + " needs show, set, " + (a == "save" ? "reset" : "clear")};
      const std::string verb = args[++i];
      const bool save = a == "save";
      if (verb == "show")
        o.command = save ? Options::Command::SaveShow : Options::Command::StoreShow;
      else if (verb == "set")
        o.command = save ? Options::Command::SaveSet : Options::Command::StoreSet;
      else if (save && verb == "reset")
        o.command = Options::Command::SaveReset;
      else if (!save && verb == "clear")
        o.command = Options::Command::StoreClear;
      else
        throw UsageError{"unknown " + a + " command \"" + verb + "\""};
    } else if ((o.command == Options::Command::SaveSet ||
                o.command == Options::Command::StoreSet) &&
               a.find('=') != std::string::npos && a.rfind("--", 0) != 0) {
      o.assignments.push_back(a);
    } else {
      throw UsageError{"unknown argument \"" + a + "\""};
    }
  }
  // The picture is drawn at the end of a headless run: by default after the level's first frame.
  if (!o.levelPicture.empty()) {
    o.headless = true;
    if (o.frames < 0) o.frames = 1;
  }
  if (o.headless && o.frames < 0) throw UsageError{"--headless needs --frames N"};
  if (o.screenshotFrame >= 0 && o.screenshotFile.empty())
    throw UsageError{"--screenshot-frame needs --screenshot FILE"};
  if (o.screenshotWidth > 0 && o.screenshotFile.empty())
    throw UsageError{"--screenshot-size needs --screenshot FILE"};
  if (!o.screenshotFile.empty() && !o.headless)
    throw UsageError{"--screenshot is taken in headless runs (--headless --frames N)"};
  // A window plays the keyboard, pad and touches; a recording there would be dropped unread.
  if (!o.inputFile.empty() && !o.headless)
    throw UsageError{"--input is played in headless runs (--headless --frames N)"};
  if ((o.command == Options::Command::SaveSet || o.command == Options::Command::StoreSet) &&
      o.assignments.empty())
    throw UsageError{"set needs KEY=VALUE arguments"};
  return o;
}

}  // namespace app
