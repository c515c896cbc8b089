// The simulation of a real level against its floor. The level is played from a recording,
// headless, through the game's own run, without drawing; in the same process and the same frames,
// a bare Box2D world of the same bodies takes as many steps as the game took (see FloorRun.h).
// Prints, per run, the median and 99th percentile of the thread's CPU time per frame of both and
// the ratio of their medians, then the median ratio over the runs; then the drawing of every frame
// (off screen, 1920 x 1080) in a run of its own.
//
//   bench_level_run [recording=tests/recordings/level3-climb.txt] [frames=900] [scene=3] [runs=5]
//                   [assets=assets]
// A recording of "-" plays no input.
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "FloorRun.h"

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
    const bench::RunResult r = bench::RunWithFloor(o, false);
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

  const bench::RunResult drawn = bench::RunWithFloor(o, true);
  std::printf("drawing 1920x1080 off screen (software): median %.1f us, p99 %.1f us\n",
              drawn.drawing.Median(), drawn.drawing.P99());
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  std::printf("peak memory %.1f MiB\n", static_cast<double>(ru.ru_maxrss) / 1024.0);
  return 0;
}
