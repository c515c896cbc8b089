// frostpeak-solve: finds an input recording that wins a level by catching the bonus bird,
// searching the game's own headless run, measures how forgiving a winning run is, and plays the
// level as a person would (the player model) to tell how hard it is.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Figures.h"
#include "Hand.h"
#include "Jobs.h"
#include "Pool.h"
#include "Recording.h"
#include "Search.h"
#include "Simulation.h"

namespace {

const char* kUsage =
    "usage: frostpeak-solve LEVEL [--seed N] [--budget SECONDS] [--jobs N] [--out FILE]\n"
    "                       [--jitter N] [--holes] [--min-window N] [--replay FILE]\n"
    "                       [--player N] [--noise FRAMES] [--reaction FRAMES]\n"
    "                       [--by TOOL] [--assets DIR] [--verbose]\n"
    "\n"
    "Searches the game's headless run of scene LEVEL (\"1\", \"3\", ...) for input that wins\n"
    "it by catching the bonus bird, and writes it in the recorded-input format to FILE (default\n"
    "levelLEVEL-win.txt). With --replay FILE it searches nothing and plays that recording; with\n"
    "--player N it searches nothing and plays N games as a person would.\n"
    "  --seed N        the run's seed (default 1, as the tests play)\n"
    "  --budget S      give up after S seconds of searching (default 600)\n"
    "  --jobs N        helper processes, one a core (default 2)\n"
    "  --jitter N      replay the winning run N times with every press and release moved by a\n"
    "                  random -k..k frames, for k = 1, 2, 3, and report the share still won\n"
    "  --holes         for every floor, the frames in which holding the direction after the\n"
    "                  jump through the hole lands the climber on the floor above\n"
    "  --min-window N  the same, and exit 1 when a floor's window (the wider way) is below N\n"
    "  --player N      play N games move by move as a person would (seeded by --seed), and\n"
    "                  report how many reach the bonus stage and catch the bird, the tries lost\n"
    "                  and the floors they are lost on\n"
    "  --noise F       the person's timing noise: a normal F frames (default 3)\n"
    "  --reaction F    frames from something happening to the person acting on it (default 15)\n"
    "  --by TOOL       the run's header says TOOL ran the solver (default: run by hand)\n"
    "  --verbose       a line for every move tried\n";

struct Args {
  std::string scene;
  uint64_t seed = 1;
  double budget = 600;
  int jobs = 2;
  std::string out;
  std::string replay;
  std::string assets;
  int jitter = 0;
  bool holes = false;
  int minWindow = 0;
  int player = 0;
  std::string by;
  solve::PersonOptions person;
  bool verbose = false;
};

// Exits with 2, which keeps a bad command line apart from the 1 of a run that was not won. Being
// noreturn, it lets Number end without a return value.
[[noreturn]] void Usage(const std::string& why) {
  std::fprintf(stderr, "frostpeak-solve: %s\n\n%s", why.c_str(), kUsage);
  std::exit(2);
}

// A value passes only if stol consumes all of it, so "12x" is refused. Text that is no number, or
// too large for a long, makes stol throw; the empty catch then falls through to the same usage
// error as a value below least.
long Number(const std::string& flag, const std::string& value, long least) {
  try {
    size_t used = 0;
    const long v = std::stol(value, &used);
    if (used == value.size() && v >= least) return v;
  } catch (const std::exception&) {
  }
  Usage(flag + " takes a whole number of at least " + std::to_string(least) + ", got '" + value +
        "'");
}

Args Parse(int argc, char** argv) {
  Args a;
  for (int i = 1; i < argc; ++i) {
    const std::string w = argv[i];
    const auto value = [&]() -> std::string {
      if (i + 1 >= argc) Usage(w + " needs a value");
      return argv[++i];
    };
    if (w == "--help" || w == "-h") {
      std::printf("%s", kUsage);
      std::exit(0);
    } else if (w == "--seed") {
      a.seed = static_cast<uint64_t>(Number(w, value(), 0));
    } else if (w == "--budget") {
      a.budget = static_cast<double>(Number(w, value(), 1));
    } else if (w == "--jobs") {
      a.jobs = static_cast<int>(Number(w, value(), 1));
    } else if (w == "--out") {
      a.out = value();
    } else if (w == "--replay") {
      a.replay = value();
    } else if (w == "--assets") {
      a.assets = value();
    } else if (w == "--jitter") {
      a.jitter = static_cast<int>(Number(w, value(), 1));
    } else if (w == "--holes") {
      a.holes = true;
    } else if (w == "--min-window") {
      a.minWindow = static_cast<int>(Number(w, value(), 1));
      a.holes = true;
    } else if (w == "--player") {
      a.player = static_cast<int>(Number(w, value(), 1));
    } else if (w == "--noise") {
      a.person.hand.noise = static_cast<double>(Number(w, value(), 0));
    } else if (w == "--reaction") {
      a.person.hand.reaction = static_cast<int>(Number(w, value(), 0));
    } else if (w == "--by") {
      a.by = value();
    } else if (w == "--verbose") {
      a.verbose = true;
    } else if (!w.empty() && w[0] == '-') {
      Usage("unknown option " + w);
    } else if (a.scene.empty()) {
      a.scene = w;
    } else {
      Usage("one level at a time, got '" + a.scene + "' and '" + w + "'");
    }
  }
  if (a.scene.empty()) Usage("which level?");
  a.person.verbose = a.verbose;
  if (a.out.empty()) a.out = "level" + a.scene + "-win.txt";
  return a;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Writes beside the target and renames over it, so an error thrown here leaves an earlier file at
// path as it was. The inner block closes the stream, and so flushes it, before the rename.
void WriteFile(const std::string& path, const std::string& text) {
  const std::string tmp = path + ".part";
  {
    std::ofstream out(tmp, std::ios::binary);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + tmp);
  }
  std::filesystem::rename(tmp, path);
}

// Rounds to a whole percent, 2 of 3 giving 67%; a whole of zero gives 0% instead of a division by
// zero.
std::string Percent(int part, int whole) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.0f%%", whole ? 100.0 * part / whole : 0.0);
  return buf;
}

// "what n, what n, ..." of a tally, its first `most` entries.
std::string Listed(const std::vector<std::pair<std::string, int>>& tally, size_t most = SIZE_MAX) {
  std::string list;
  for (size_t i = 0; i < tally.size() && i < most; ++i)
    list += (list.empty() ? "" : ", ") + tally[i].first + " " + std::to_string(tally[i].second);
  return list;
}

void PlayerReport(solve::Pool& pool, const Args& a, uint64_t* frames) {
  const solve::HandOptions& h = a.person.hand;
  std::printf(
      "\nplayer model: %d games of level %s (seed %llu); timing noise %.3g frames, a hesitation of "
      "%d-%d frames before %.0f%% of climbing jumps, reaction %d frames\n",
      a.player, a.scene.c_str(), static_cast<unsigned long long>(a.seed), h.noise,
      h.hesitationLeast, h.hesitationMost, 100 * h.hesitation, h.reaction);
  std::fflush(stdout);
  const auto started = std::chrono::steady_clock::now();
  const solve::PlayerShare s = solve::PlayerFigure(pool, a.player, a.seed, a.person, frames);
  const double took =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("  reached the bonus stage: %d of %d (%s)\n", s.reachedBonus, s.games,
              Percent(s.reachedBonus, s.games).c_str());
  std::printf("  caught the bonus bird: %d of %d (%s)\n", s.caught, s.games,
              Percent(s.caught, s.games).c_str());
  std::printf("  tries lost: %.2f a game (%d in all; %d games over)\n",
              s.games ? static_cast<double>(s.triesLost) / s.games : 0.0, s.triesLost, s.gamesOver);
  if (s.triesLost > 0) {
    std::vector<std::pair<int, int>> floors;  // (tries, floor)
    for (size_t f = 0; f < s.lostOnFloor.size(); ++f)
      if (s.lostOnFloor[f]) floors.push_back({s.lostOnFloor[f], static_cast<int>(f)});
    std::stable_sort(floors.begin(), floors.end(),
                     [](const auto& x, const auto& y) { return x.first > y.first; });
    std::string on;
    for (const auto& [n, f] : floors)
      on += (on.empty() ? "" : ", ") + std::string("floor ") + std::to_string(f) + " " +
            std::to_string(n);
    std::printf("  most lost on floor %d: lost on %s\n", floors.front().second, on.c_str());
    std::printf("  lost to: %s\n", Listed(s.lostTo).c_str());
    std::printf("  commonest: %s\n", Listed(s.lostWhere, 6).c_str());
  }
  std::printf("  games ended: %s\n", Listed(s.ends).c_str());
  std::printf("  %.0f frames a game on average; %.1f s of wall time on %d helper%s\n", s.meanFrames,
              took, a.jobs, a.jobs == 1 ? "" : "s");
}

int Main(const Args& a) {
  ::signal(SIGPIPE, SIG_IGN);
  const std::string scratch =
      (std::filesystem::temp_directory_path() / ("frostpeak-solve-" + std::to_string(::getpid())))
          .string();
  std::filesystem::create_directories(scratch);
  struct Cleanup {
    std::string dir;
    ~Cleanup() {
      std::error_code ec;
      std::filesystem::remove_all(dir, ec);
    }
  } cleanup{scratch};

  // Each helper makes its own game in its own data directory.
  std::unique_ptr<solve::Simulation> sim;
  solve::Pool pool(a.jobs, [&](const std::string& job) {
    if (!sim) {
      const std::string dir = scratch + "/helper-" + std::to_string(::getpid());
      std::filesystem::create_directories(dir);
      sim = std::make_unique<solve::Simulation>(a.scene, a.seed, a.assets, dir);
    }
    return solve::DoJob(*sim, job);
  });

  uint64_t frames = 0;
  const auto started = std::chrono::steady_clock::now();
  const auto elapsed = [&]() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  };

  if (a.player > 0 && a.replay.empty()) {
    PlayerReport(pool, a, &frames);
    std::printf("\nwall time in all: %.1f s; %llu frames simulated\n", elapsed(),
                static_cast<unsigned long long>(frames));
    return 0;
  }

  std::string text;
  uint64_t runs = 0;
  if (a.replay.empty()) {
    std::printf("solving level %s (seed %llu) on %d helper%s, budget %.0f s\n", a.scene.c_str(),
                static_cast<unsigned long long>(a.seed), a.jobs, a.jobs == 1 ? "" : "s", a.budget);
    solve::SearchOptions so;
    so.budgetSeconds = a.budget;
    so.verbose = a.verbose;
    solve::Search search(pool, so);
    std::optional<solve::Node> won = search.Run();
    frames += search.framesSimulated();
    runs = search.runs();
    if (!won) {
      std::printf(
          "\nwon: no (best floor %d)\nwall time: %.1f s; %llu runs, %llu frames simulated\n",
          search.bestFloor(), elapsed(), static_cast<unsigned long long>(runs),
          static_cast<unsigned long long>(frames));
      return 1;
    }
    std::vector<std::string> comments = {
        "Level " + a.scene + " won on the bonus bird, found by frostpeak-solve (seed " +
            std::to_string(a.seed) + "), " +
            (a.by.empty() ? "run by hand." : "run by " + a.by + "."),
        "Moves:"};
    for (const std::string& m : won->moves) comments.push_back("  " + m);
    text = solve::ToText(won->recording, comments);
  } else {
    text = ReadFile(a.replay);
  }

  const solve::Trace trace =
      solve::ReadTrace(pool.Run({solve::TraceJob(text, 100000)}).front(), &frames);
  ++runs;
  const bool won = trace.catchFrame >= 0;
  if (a.replay.empty()) {
    if (!won) throw std::runtime_error("the run found does not win when replayed from its text");
    WriteFile(a.out, text);
  }
  std::printf("\nwon: %s\n", won ? "yes" : "no");
  if (won) {
    std::printf("frames to the catch: %d (%.1f s of play)\n", trace.catchFrame,
                trace.catchFrame / 60.0);
    std::printf("tries lost: %d\n", 1 - trace.atCatch.life);
    std::printf("score: %d\n", trace.atCatch.score);
    if (trace.levelEndFrame >= 0)
      std::printf("\"LevelEndScene\" at frame %d\n", trace.levelEndFrame);
  }
  std::printf("wall time: %.1f s; %llu runs, %llu frames simulated\n", elapsed(),
              static_cast<unsigned long long>(runs), static_cast<unsigned long long>(frames));
  if (a.replay.empty()) std::printf("written: %s\n", a.out.c_str());

  if (won && a.jitter > 0) {
    std::printf("\njitter: %d replays for each k, every press and release moved by -k..k frames\n",
                a.jitter);
    for (const solve::JitterShare& s :
         solve::JitterFigure(pool, text, trace, a.jitter, a.seed, &frames)) {
      std::printf("  k = %d: %d of %d won (%s)", s.frames, s.won, s.runs,
                  Percent(s.won, s.runs).c_str());
      std::string lost;
      for (size_t f = 0; f < s.lostOnFloor.size(); ++f)
        if (s.lostOnFloor[f])
          lost += (lost.empty() ? "" : ", ") + std::to_string(s.lostOnFloor[f]) + " on floor " +
                  std::to_string(f);
      const std::string to = Listed(s.lostTo);
      std::printf("%s%s\n", lost.empty() ? "" : ("; lost " + lost).c_str(),
                  to.empty() ? "" : (" (" + to + ")").c_str());
    }
  }
  int narrowest = -1, narrowestPress = -1;
  if (a.holes) {
    std::printf(
        "\nhole windows: frames after the jump at which a held direction lands the "
        "climber on the floor above\n");
    for (const solve::HoleWindow& w : solve::HoleWindows(pool, text, trace, &frames)) {
      const int wider = std::max(w.width, w.otherWidth);
      narrowest = narrowest < 0 ? wider : std::min(narrowest, wider);
      const std::string to = w.fromFloor >= trace.floorCount && trace.floorCount > 0
                                 ? std::string("the bonus stage")
                                 : "floor " + std::to_string(w.fromFloor + 1);
      // The floor's window is the wider way's; the run's own way comes first in the details.
      std::printf("  floor %d to %s: %d frames; steering %s as the run does %d", w.fromFloor,
                  to.c_str(), wider, w.dir < 0 ? "left" : "right", w.width);
      if (w.width > 0) std::printf(" (+%d to +%d)", w.first, w.last);
      std::printf(", the other way %d; the press: %d frames", w.otherWidth, w.pressWidth);
      if (w.pressWidth > 0) std::printf(" (%+d to %+d)", w.pressFirst, w.pressLast);
      std::printf("\n");
      narrowestPress = narrowestPress < 0 ? w.pressWidth : std::min(narrowestPress, w.pressWidth);
    }
  }
  if (a.holes && narrowest >= 0)
    std::printf("narrowest hole window: %d frames; narrowest press window: %d frames\n", narrowest,
                narrowestPress);
  if (a.player > 0) PlayerReport(pool, a, &frames);
  std::printf("\nwall time in all: %.1f s\n", elapsed());
  if (a.minWindow > 0 && narrowest >= 0 && narrowest < a.minWindow) {
    std::printf("a hole window is narrower than %d frames\n", a.minWindow);
    return 1;
  }
  return won ? 0 : 1;
}

}  // namespace

// Parse stays outside the try because it reports its own errors and exits. Catching here makes the
// stack unwind, so Main's cleanup runs before the exit with 1.
int main(int argc, char** argv) {
  const Args a = Parse(argc, argv);
  try {
    return Main(a);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "frostpeak-solve: %s\n", e.what());
    return 1;
  }
}
