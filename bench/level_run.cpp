// The simulation of a real level against its floor. The level is played from a recording,
// headless, through the game's own run, without drawing; in the same process and the same frames,
// a bare Box2D world built from the scene's bodies (see BareWorld.h), and built again whenever the
// game's bodies or shapes change (and stepped once, untimed, so that its contacts exist as the
// game's do), takes as many steps as the game took. Prints, per run, the median
// and 99th percentile of the thread's CPU time per frame of both and the ratio of their medians,
// then the median ratio over the runs; then the drawing of every frame (off screen, 1920 x 1080) in
// a run of its own.
//
//   bench_level_run [recording=tests/recordings/level3-climb.txt] [frames=900] [scene=3] [runs=5]
//                   [assets=assets]
// A recording of "-" plays no input.
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BareWorld.h"
#include "app/Session.h"
#include "engine/core/Engine.h"
#include "engine/platform/DataDir.h"

namespace {

double CpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

struct Samples {
  std::vector<double> us;
  double Quantile(double q) const {
    if (us.empty()) return 0;
    std::vector<double> s = us;
    std::sort(s.begin(), s.end());
    return s[std::min(s.size() - 1, static_cast<size_t>(static_cast<double>(s.size()) * q))];
  }
  double Median() const { return Quantile(0.5); }
  double P99() const { return Quantile(0.99); }
};

struct RunResult {
  Samples game, physics, behaviours, floor, drawing;
  int floorBuilds = 0, maxBodies = 0, maxFixtures = 0;
};

RunResult Run(const app::Options& o, bool draw) {
  const std::string dataDir =
      (std::filesystem::temp_directory_path() / ("fp_bench_" + std::to_string(getpid()))).string();
  std::filesystem::remove_all(dataDir);
  RunResult r;
  std::unique_ptr<bench::BareWorld> bare;
  const engine::physics::PhysicsWorld* bareOf = nullptr;
  uint64_t bareVersion = 0, bareHash = 0;
  app::HeadlessProbe probe;
  probe.drawEveryFrame = draw;
  probe.frame = [&](const app::FrameCost& c, engine::Engine& e) {
    r.game.us.push_back((c.physics + c.behaviours) * 1e6);
    r.physics.us.push_back(c.physics * 1e6);
    r.behaviours.us.push_back(c.behaviours * 1e6);
    if (draw) r.drawing.us.push_back(c.drawing * 1e6);
    if (draw || !e.hasWorld()) return;
    const engine::physics::PhysicsWorld* pw = bench::BareWorld::Of(e.world());
    if (!pw) return;
    if (bare && bareOf == pw) {
      const double t0 = CpuSeconds();
      for (int i = 0; i < c.physicsSteps; ++i) bare->Step();
      r.floor.us.push_back((CpuSeconds() - t0) * 1e6);
    }
    // The floor holds the bodies the game holds: built again (untimed) when the game's bodies or
    // shapes differ from what it was built from, or the scene changed.
    if (bare && bareOf == pw && bareVersion == pw->ShapeVersion()) return;
    const uint64_t hash = bench::BareWorld::ShapeHash(*pw);
    bareVersion = pw->ShapeVersion();
    if (!bare || bareOf != pw || hash != bareHash) {
      bare = std::make_unique<bench::BareWorld>(*pw);
      // A step untimed, so the timed ones find their contacts made, as the game's do.
      bare->Step();
      bareOf = pw;
      bareHash = hash;
      ++r.floorBuilds;
      r.maxBodies = std::max(r.maxBodies, bare->bodies());
      r.maxFixtures = std::max(r.maxFixtures, bare->fixtures());
    }
  };
  const int status = app::RunHeadless(o, engine::ResolveDataDir(dataDir), &probe);
  std::filesystem::remove_all(dataDir);
  if (status != 0) {
    std::fprintf(stderr, "bench_level_run: the run ended with status %d\n", status);
    std::exit(1);
  }
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string root = std::string(FROSTPEAK_BENCH_DIR) + "/..";
  app::Options o;
  o.headless = true;
  const std::string recording = argc > 1 ? argv[1] : root + "/tests/recordings/level3-climb.txt";
  if (recording != "-") o.inputFile = recording;
  o.frames = argc > 2 ? std::atoi(argv[2]) : 900;
  o.scene = argc > 3 ? argv[3] : "3";
  const int runs = std::max(1, argc > 4 ? std::atoi(argv[4]) : 5);
  if (argc > 5) o.assetsDir = argv[5];
  o.seed = 1;

  std::printf("scene %s, %d frames of %s, %d runs; CPU time of this thread per frame, in us\n",
              o.scene.c_str(), o.frames, recording.c_str(), runs);
  std::printf("%-4s %21s %21s %21s %21s %7s\n", "run", "game median / p99", "physics median/p99",
              "rest median / p99", "floor median / p99", "ratio");
  std::vector<double> ratios;
  for (int i = 0; i < runs; ++i) {
    const RunResult r = Run(o, false);
    const double ratio = r.floor.Median() > 0 ? r.game.Median() / r.floor.Median() : 0;
    ratios.push_back(ratio);
    std::printf("%-4d %10.1f / %8.1f %10.1f / %8.1f %10.1f / %8.1f %10.1f / %8.1f %7.2f\n", i + 1,
                r.game.Median(), r.game.P99(), r.physics.Median(), r.physics.P99(),
                r.behaviours.Median(), r.behaviours.P99(), r.floor.Median(), r.floor.P99(), ratio);
    if (i == 0)
      std::printf(
          "     (floor: up to %d bodies and %d fixtures, built %d times to follow the game's)\n",
          r.maxBodies, r.maxFixtures, r.floorBuilds);
  }
  std::sort(ratios.begin(), ratios.end());
  std::printf("median ratio game / floor: %.2f\n", ratios[ratios.size() / 2]);

  const RunResult drawn = Run(o, true);
  std::printf("drawing 1920x1080 off screen: median %.1f us, p99 %.1f us\n", drawn.drawing.Median(),
              drawn.drawing.P99());
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  std::printf("peak memory %.1f MiB\n", static_cast<double>(ru.ru_maxrss) / 1024.0);
  return 0;
}
