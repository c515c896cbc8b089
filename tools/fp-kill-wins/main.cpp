// fp-kill-wins [KILLS] [SEED]: kills the game (SIGKILL) while it wins a level, KILLS times
// (default 100), and checks after each kill that the save file holds the record from before the
// level or the record an uninterrupted run ends with: the level, the running total and the score
// together, never some of them. The game is the real one, played headless in a child process
// (app::HeadlessRuns) from a save at level 1 on the committed runs that win level 1 by the bonus
// bird (level1-win.txt) and by a fall out of the bonus stage (level1-bonus-fall.txt), taken in
// turn. The kills fall on random frames from just before the win to just after the tally has
// started, at a random moment within the frame; every other kill falls within the frame of the
// win, where the record is written. Prints the tally of what the kills found; exits 1 at the
// first record that is neither (or a run that does not win), 2 on bad arguments.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/Session.h"
#include "engine/core/Engine.h"
#include "engine/input/ScriptedInput.h"
#include "flow/GameData.h"
#include "flow/SaveData.h"
#include "player/Player.h"

namespace {

using Clock = std::chrono::steady_clock;
using game::GameData;

// Frames played past the tally's start: its own start step (which saves nothing after a win) has
// run by then.
constexpr int kPastTally = 3;
// Frames before the win on which kills fall too.
constexpr int kBeforeWin = 3;
const GameData kBefore{1, 1200, 3400};

std::string Text(const std::optional<GameData>& d) {
  if (!d) return "no record";
  return "{" + std::to_string(d->levelNo) + ", " + std::to_string(d->highScore) + ", " +
         std::to_string(d->score) + "}";
}

// What the child tells the parent after each frame it has played.
struct Report {
  int frame = 0;
  int won = 0;    // the level is won (the record written) as of this frame
  int tally = 0;  // the tally scene is the active one
};

// Plays `run` on level 1 from kBefore in a fresh `dir`, writing a Report to `out` after every
// frame, until kPastTally frames into the tally; never returns.
[[noreturn]] void Play(const std::string& dir, const std::string& runFile, int out) {
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  app::Options o;
  o.headless = true;
  o.scene = "1";
  o.assetsDir = FROSTPEAK_ASSET_DIR;
  app::HeadlessRuns runs(o, dir);
  runs.SetLogToStderr(false);
  runs.Begin(1, &kBefore);
  engine::input::ScriptedInput input = engine::input::ScriptedInput::FromFile(runFile);
  int tallyFrames = 0;
  for (int frame = 1; frame < 20000 && tallyFrames < kPastTally; ++frame) {
    runs.Frame(input.Poll());
    Report r{frame, game::Player::levelCleared ? 1 : 0,
             runs.engine().ActiveSceneName() == "LevelEndScene" ? 1 : 0};
    tallyFrames += r.tally;
    if (::write(out, &r, sizeof r) != sizeof r) std::_Exit(3);
  }
  std::_Exit(tallyFrames == kPastTally ? 0 : 4);
}

struct Child {
  pid_t pid = -1;
  int in = -1;  // the reports
};

Child Start(const std::string& dir, const std::string& runFile) {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    Play(dir, runFile, fds[1]);
  }
  ::close(fds[1]);
  return {pid, fds[0]};
}

bool Next(const Child& c, Report* r) {
  return ::read(c.in, r, sizeof *r) == static_cast<ssize_t>(sizeof *r);
}

// An uninterrupted run: its last record, the frame the level is won on and the frame the tally
// starts on, and how long each frame took (for placing kills within a frame).
struct Whole {
  std::optional<GameData> record;
  int won = 0, tally = 0;
  std::vector<double> seconds;  // by frame
};

std::optional<Whole> Uninterrupted(const std::string& dir, const std::string& runFile) {
  Whole w;
  const Child c = Start(dir, runFile);
  if (c.pid < 0) return std::nullopt;
  w.seconds.push_back(0);
  auto last = Clock::now();
  Report r;
  while (Next(c, &r)) {
    const auto now = Clock::now();
    w.seconds.push_back(std::chrono::duration<double>(now - last).count());
    last = now;
    if (r.won && !w.won) w.won = r.frame;
    if (r.tally && !w.tally) w.tally = r.frame;
  }
  ::close(c.in);
  int status = 0;
  ::waitpid(c.pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !w.won || !w.tally) return std::nullopt;
  w.record = game::SaveData::LoadGame(dir);
  return w;
}

}  // namespace

int main(int argc, char** argv) {
  const long kills = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 100;
  const unsigned long seed = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 1;
  if (kills <= 0 || argc > 3) {
    std::fprintf(stderr, "usage: fp-kill-wins [KILLS] [SEED]\n");
    return 2;
  }
  char pattern[] = "/tmp/frostpeak-kill-wins-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) return 1;
  const std::string root = pattern;
  const std::string dir = root + "/data";
  const std::string recordings = std::string(FROSTPEAK_ASSET_DIR) + "/../tests/recordings/";
  const std::vector<std::string> runs = {recordings + "level1-win.txt",
                                         recordings + "level1-bonus-fall.txt"};

  std::vector<Whole> wholes;
  for (const std::string& run : runs) {
    std::optional<Whole> w = Uninterrupted(dir, run);
    if (!w || !w->record) {
      std::fprintf(stderr, "fp-kill-wins: %s does not win level 1 whole (in %s)\n", run.c_str(),
                   dir.c_str());
      return 1;
    }
    std::printf("fp-kill-wins: %s won on frame %d, the tally from frame %d, saving %s\n",
                std::filesystem::path(run).filename().c_str(), w->won, w->tally,
                Text(w->record).c_str());
    wholes.push_back(std::move(*w));
  }

  std::mt19937_64 rng(seed);
  long keptBefore = 0, tookWin = 0, inWinFrame = 0, winFrameTookWin = 0;
  for (long k = 0; k < kills; ++k) {
    const size_t which = static_cast<size_t>(k) % runs.size();
    const Whole& w = wholes[which];
    // Every other kill within the frame of the win; the rest anywhere over the stretch.
    const bool winFrame = (k / static_cast<long>(runs.size())) % 2 == 0;
    std::uniform_int_distribution<int> frames(w.won - kBeforeWin, w.tally + kPastTally - 1);
    const int target = winFrame ? w.won : frames(rng);
    std::uniform_real_distribution<double> within(0, 1.2 * w.seconds[static_cast<size_t>(target)]);

    const Child c = Start(dir, runs[which]);
    if (c.pid < 0) return 1;
    Report r;
    bool reached = target == 1;
    while (!reached && Next(c, &r)) reached = r.frame == target - 1;
    const auto deadline = Clock::now() + std::chrono::duration<double>(within(rng));
    while (Clock::now() < deadline) {
    }
    ::kill(c.pid, SIGKILL);
    ::close(c.in);
    int status = 0;
    ::waitpid(c.pid, &status, 0);
    if (!reached) {
      std::fprintf(stderr, "fp-kill-wins: the run ended before frame %d\n", target);
      return 1;
    }
    inWinFrame += target == w.won;
    const std::optional<GameData> now = game::SaveData::LoadGame(dir);
    if (now && *now == kBefore) {
      ++keptBefore;
    } else if (now && *now == *w.record) {
      ++tookWin;
      winFrameTookWin += target == w.won;
    } else {
      std::printf("fp-kill-wins: a kill in frame %d of %s left %s, neither %s nor %s (in %s)\n",
                  target, runs[which].c_str(), Text(now).c_str(), Text(kBefore).c_str(),
                  Text(w.record).c_str(), dir.c_str());
      return 1;
    }
  }
  std::filesystem::remove_all(root);
  std::printf(
      "fp-kill-wins: %ld kills from %d frames before the win to %d into the tally: the record from "
      "before the level %ld, the whole win %ld, any other 0 (of the %ld kills in the frame of the "
      "win, %ld found the win)\n",
      kills, kBeforeWin, kPastTally, keptBefore, tookWin, inWinFrame, winFrameTookWin);
  return 0;
}
