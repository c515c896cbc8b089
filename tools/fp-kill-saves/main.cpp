// fp-kill-saves [KILLS] [SEED]: kills a process that is writing the save file (SIGKILL) at random
// moments spread over the write's life, KILLS times (default 100), and checks after each kill that
// the file holds exactly the old record or the new one. Prints the tally; exits 1 at the first
// record that is neither (or a save that could not be written), 2 on bad arguments.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "engine/platform/Log.h"
#include "flow/SaveData.h"

namespace {

using Clock = std::chrono::steady_clock;
using game::GameData;
using game::SaveData;

std::string Text(const std::optional<GameData>& d) {
  if (!d) return "no record";
  return "{" + std::to_string(d->levelNo) + ", " + std::to_string(d->highScore) + ", " +
         std::to_string(d->score) + "}";
}

int TemporaryFiles(const std::string& dir) {
  int n = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().filename().string().rfind("save.rag.tmp", 0) == 0) ++n;
  return n;
}

// A writer that waits for the word on the pipe, then saves `data` once and ends.
pid_t StartWriter(const std::string& dir, const GameData& data, int* go) {
  int fds[2];
  if (::pipe(fds) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[1]);
    char c;
    if (::read(fds[0], &c, 1) != 1) std::_Exit(3);
    engine::Log log = engine::Log::Capturing();
    std::_Exit(SaveData::SaveGame(dir, data, log) ? 0 : 4);
  }
  ::close(fds[0]);
  *go = fds[1];
  return pid;
}

}  // namespace

int main(int argc, char** argv) {
  const long kills = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 100;
  const unsigned long seed = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 1;
  if (kills <= 0 || argc > 3) {
    std::fprintf(stderr, "usage: fp-kill-saves [KILLS] [SEED]\n");
    return 2;
  }
  char pattern[] = "/tmp/frostpeak-kill-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) return 1;
  const std::string dir = pattern;
  engine::Log log = engine::Log::Capturing();
  SaveData::SaveGame(dir, {1, 0, 0}, log);

  // A whole write, from the word to the writer's end, timed on writers that are left to finish.
  double life = 0;
  constexpr int kTimed = 20;
  for (int i = 0; i < kTimed; ++i) {
    int go = -1;
    const pid_t pid = StartWriter(dir, {1, 0, 0}, &go);
    const auto t0 = Clock::now();
    if (pid < 0 || ::write(go, "g", 1) != 1) return 1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    life += std::chrono::duration<double>(Clock::now() - t0).count();
    ::close(go);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      std::fprintf(stderr, "fp-kill-saves: a save could not be written in %s\n", dir.c_str());
      return 1;
    }
  }
  life /= kTimed;

  std::mt19937_64 rng(seed);
  std::uniform_real_distribution<double> when(0, 1.2 * life);
  long keptOld = 0, tookNew = 0, finished = 0;
  for (long k = 0; k < kills; ++k) {
    const std::optional<GameData> old = SaveData::LoadGame(dir);
    const GameData next{static_cast<int32_t>(k + 2), static_cast<int32_t>(rng() % 100000),
                        -static_cast<int32_t>(rng() % 1000)};
    int go = -1;
    const pid_t pid = StartWriter(dir, next, &go);
    if (pid < 0) return 1;
    const auto deadline = Clock::now() + std::chrono::duration<double>(when(rng));
    if (::write(go, "g", 1) != 1) return 1;
    while (Clock::now() < deadline) {
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(go);
    if (WIFEXITED(status)) ++finished;
    const std::optional<GameData> now = SaveData::LoadGame(dir);
    if (now && old && *now == *old) {
      ++keptOld;
    } else if (now && *now == next) {
      ++tookNew;
    } else {
      std::printf("fp-kill-saves: after kill %ld the save holds %s, neither %s nor %s (in %s)\n",
                  k + 1, Text(now).c_str(), Text(old).c_str(), Text(next).c_str(), dir.c_str());
      return 1;
    }
  }
  const int leftover = TemporaryFiles(dir);
  std::filesystem::remove_all(dir);
  std::printf(
      "fp-kill-saves: %ld kills over a write of %.2f ms: old record kept %ld, new record %ld "
      "(%ld writers had finished), torn 0; temporary files left: %d\n",
      kills, life * 1000, keptOld, tookNew, finished, leftover);
  return 0;
}
