// fp-soak: plays the game headless on seeded random input (keys held and pressed, touches on the
// HUD's buttons and anywhere else, pauses, closing ads), so that a long run goes round the whole
// loop: the menu, levels, deaths, the tally's buttons and on. The game's resident memory is
// sampled while it runs. Prints one line: frames, exit status, memory at start, end and peak, the
// scene it ended in; exits 1 when the game failed, 2 on bad arguments.
// With --first FILE a recorded run (a level's winning run, say) is played first and the random
// player takes over on the frame after its last event, so the soak goes on past a won level's
// tally into the next one, which random input alone seldom reaches. The game then runs with seed
// 1, the seed the committed runs are made for; --seed still seeds the random player.
//
//   fp-soak [--game BIN] [--frames N] [--seed S] [--scene NAME] [--start-floor F]
//           [--ads ITEMS] [--sample-ms MS] [--first FILE]
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

struct Options {
  std::string game;
  long frames = 20000;
  unsigned long seed = 1;
  std::string scene, startFloor, ads, first;
  int sampleMs = 200;
};

// Where a recorded run leaves the input the random player goes on from.
struct Handover {
  long frame = 0;           // the first frame after the run's last event
  bool held = false;        // "Horizontal" still held
  bool fingerDown = false;  // finger 0 still down
};

// Reads the run's events as far as the random player needs them: the last frame, and what is
// left held. The game reads the run itself and reports any fault in it.
Handover Follow(const std::string& run) {
  Handover h;
  std::istringstream in(run);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    long frame = 0;
    std::string event, what;
    if (!(words >> frame >> event)) continue;  // blank, or a comment
    words >> what;
    h.frame = std::max(h.frame, frame + 1);
    if (event == "hold" && what == "Horizontal") h.held = true;
    if (event == "release" && what == "Horizontal") h.held = false;
    if (event == "touch" && (what == "down" || what == "up")) {
      std::string finger;
      words >> finger;
      if (finger == "0") h.fingerDown = what == "down";
    }
  }
  return h;
}

// Where the game's buttons are on its 1920 x 1080 canvas: the HUD's move, jump, hammer and pause
// buttons, the pause panel's, the menu's and the tally's, as the recorded runs press them.
const int kSpots[][2] = {{90, 990},   {250, 990}, {1670, 990}, {1830, 990}, {1849, 1014},
                         {1815, 187}, {1849, 60}, {960, 560},  {960, 500},  {750, 410},
                         {1170, 410}, {760, 500}, {1160, 500}, {750, 290},  {680, 194},
                         {280, 194},  {417, 187}};

// The random player's script in the recorded-input format (docs/input-format.md).
std::string Script(long frames, unsigned long seed, const Handover& from) {
  std::mt19937_64 rng(seed);
  auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned long>(n)); };
  std::ostringstream out;
  bool held = from.held;
  long touchUpAt = from.fingerDown ? from.frame : -1;
  for (long f = from.frame; f < frames; ++f) {
    if (!held && chance(0.03)) {
      out << f << " hold Horizontal " << (chance(0.5) ? "1" : "-1") << "\n";
      held = true;
    } else if (held && chance(0.02)) {
      out << f << " release Horizontal\n";
      held = false;
    }
    if (chance(0.04)) out << f << " press Space\n";
    if (chance(0.01)) out << f << " press F\n";
    if (chance(0.001)) out << f << " press Escape\n";
    if (chance(0.0005)) out << f << " adclose\n";
    if (touchUpAt == f) {
      out << f << " touch up 0\n";
      touchUpAt = -1;
    } else if (touchUpAt < 0 && chance(0.02)) {
      int x, y;
      if (chance(0.7)) {
        const auto& s = kSpots[pick(static_cast<int>(std::size(kSpots)))];
        x = s[0] + pick(41) - 20, y = s[1] + pick(41) - 20;
      } else {
        x = pick(1920), y = pick(1080);
      }
      out << f << " touch down 0 " << x << " " << y << "\n";
      touchUpAt = f + 1 + pick(30);
    }
  }
  return out.str();
}

long ResidentKiB(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

bool Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (i + 1 >= argc) return false;
    const std::string v = argv[++i];
    if (a == "--game")
      o.game = v;
    else if (a == "--frames")
      o.frames = std::strtol(v.c_str(), nullptr, 10);
    else if (a == "--seed")
      o.seed = std::strtoul(v.c_str(), nullptr, 10);
    else if (a == "--scene")
      o.scene = v;
    else if (a == "--start-floor")
      o.startFloor = v;
    else if (a == "--ads")
      o.ads = v;
    else if (a == "--sample-ms")
      o.sampleMs = std::atoi(v.c_str());
    else if (a == "--first")
      o.first = v;
    else
      return false;
  }
  return o.frames > 0 && o.sampleMs > 0;
}

// Starts the game with ARGS (ARGS[0] its path), its output dropped and its errors to ERR; the
// process id, or -1.
pid_t Start(std::vector<std::string> args, const std::string& err) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  const bool started = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&fa);
  return started ? pid : -1;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  o.game = (std::filesystem::path(argv[0]).parent_path() / "frostpeak").string();
  if (!Parse(argc, argv, o)) {
    std::fprintf(stderr,
                 "usage: fp-soak [--game BIN] [--frames N] [--seed S] [--scene NAME] "
                 "[--start-floor F] [--ads ITEMS] [--sample-ms MS] [--first FILE]\n");
    return 2;
  }
  std::string run;
  if (!o.first.empty()) {
    std::ifstream in(o.first);
    if (!in) {
      std::fprintf(stderr, "fp-soak: cannot read the run %s\n", o.first.c_str());
      return 2;
    }
    std::ostringstream text;
    text << in.rdbuf();
    run = text.str();
    if (!run.empty() && run.back() != '\n') run += '\n';
  }
  char pattern[] = "/tmp/frostpeak-soak-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) return 1;
  const std::string dir = pattern;
  const std::string script = dir + "/input.txt", dump = dir + "/dump.json";
  std::ofstream(script) << run << Script(o.frames, o.seed, Follow(run));
  // A level's run is played from a save that stands at that level, as the tests play it, so that
  // a win goes on to the level after it (after the last, to the round's end).
  if (!o.first.empty() && !o.scene.empty() &&
      o.scene.find_first_not_of("0123456789") == std::string::npos) {
    int saved = -1;
    const pid_t setter = Start(
        {o.game, "save", "set", "levelNo=" + o.scene, "highScore=0", "score=0", "--data-dir", dir},
        dir + "/save-set.txt");
    if (setter < 0 || ::waitpid(setter, &saved, 0) != setter || !WIFEXITED(saved) ||
        WEXITSTATUS(saved) != 0) {
      std::fprintf(stderr, "fp-soak: could not save level %s to start from; see %s/save-set.txt\n",
                   o.scene.c_str(), dir.c_str());
      return 1;
    }
  }

  std::vector<std::string> args = {o.game,       "--headless",
                                   "--frames",   std::to_string(o.frames),
                                   "--seed",     o.first.empty() ? std::to_string(o.seed) : "1",
                                   "--input",    script,
                                   "--data-dir", dir,
                                   "--dump",     dump};
  if (!o.scene.empty()) args.insert(args.end(), {"--scene", o.scene});
  if (!o.startFloor.empty()) args.insert(args.end(), {"--start-floor", o.startFloor});
  if (!o.ads.empty()) args.insert(args.end(), {"--ads", o.ads});
  const pid_t pid = Start(args, dir + "/stderr.txt");
  if (pid < 0) {
    std::fprintf(stderr, "fp-soak: cannot start %s\n", o.game.c_str());
    return 1;
  }

  // The first sample after a second (the first scene is up), the last just before the end.
  const auto t0 = std::chrono::steady_clock::now();
  long start = -1, last = -1, peak = 0;
  std::vector<long> samples;
  int status = 0;
  for (;;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(o.sampleMs));
    if (::waitpid(pid, &status, WNOHANG) == pid) break;
    const long rss = ResidentKiB(pid);
    if (rss < 0) continue;
    if (start < 0 && std::chrono::steady_clock::now() - t0 >= std::chrono::seconds(1)) start = rss;
    last = rss;
    peak = std::max(peak, rss);
    samples.push_back(rss);
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  // Where the run got to: its last scene and the save's next level and running total.
  std::string scene = "?", save = "no save";
  try {
    std::ifstream in(dump);
    const nlohmann::json j = nlohmann::json::parse(in);
    scene = j.value("scene", "?");
    if (j.contains("save") && j["save"].is_object())
      save = "level " + j["save"].value("levelNo", nlohmann::json()).dump() + ", total " +
             j["save"].value("highScore", nlohmann::json()).dump();
  } catch (const std::exception&) {
  }
  // A run shorter than a second (or than a sample) has no figure there; say so, not -0.0.
  auto mib = [](long kib) {
    char text[32] = "not sampled";
    if (kib >= 0) std::snprintf(text, sizeof text, "%.1f MiB", kib / 1024.0);
    return std::string(text);
  };
  std::printf(
      "fp-soak: %ld frames (seed %lu%s%s) in %.0f s: exit %d, ended in scene \"%s\" (%s); "
      "resident memory %s after 1 s, %s half-way, %s at the end, %s at most\n",
      o.frames, o.seed, o.scene.empty() ? "" : ", from scene ", o.scene.c_str(), seconds, code,
      scene.c_str(), save.c_str(), mib(start).c_str(),
      mib(samples.empty() ? -1 : samples[samples.size() / 2]).c_str(), mib(last).c_str(),
      mib(samples.empty() ? -1 : peak).c_str());
  if (code != 0) {
    std::fprintf(stderr, "fp-soak: the game failed; its standard error is in %s/stderr.txt\n",
                 dir.c_str());
    return 1;
  }
  std::filesystem::remove_all(dir);
  return 0;
}
