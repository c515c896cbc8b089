// Frame costs of a real level played from a recording, headless, through the game's own run:
// mean and 99th-percentile CPU time per frame of physics, behaviours (the rest of the frame loop)
// and drawing (off screen, every frame), and the process's peak memory.
//
//   bench_level_run [recording=tests/recordings/level1-climb.txt] [frames=1800] [scene=1]
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Session.h"
#include "engine/platform/DataDir.h"

namespace {

struct Stats {
  std::vector<double> us;
  void Print(const char* name) {
    std::sort(us.begin(), us.end());
    double sum = 0;
    for (double v : us) sum += v;
    const double mean = us.empty() ? 0 : sum / static_cast<double>(us.size());
    const double p99 = us.empty() ? 0 : us[std::min(us.size() - 1, us.size() * 99 / 100)];
    std::printf("%-11s mean %8.1f us   p99 %8.1f us\n", name, mean, p99);
  }
};

}  // namespace

int main(int argc, char** argv) {
  app::Options o;
  o.headless = true;
  o.inputFile = argc > 1
                    ? argv[1]
                    : std::string(FROSTPEAK_BENCH_DIR) + "/../tests/recordings/level1-climb.txt";
  o.frames = argc > 2 ? std::atoi(argv[2]) : 1800;
  o.scene = argc > 3 ? argv[3] : "1";
  o.seed = 1;
  const std::string dataDir =
      (std::filesystem::temp_directory_path() / ("fp_bench_" + std::to_string(getpid()))).string();
  std::filesystem::remove_all(dataDir);
  Stats physics, behaviours, drawing;
  app::HeadlessProbe probe;
  probe.drawEveryFrame = true;
  probe.frame = [&](double p, double b, double d) {
    physics.us.push_back(p * 1e6);
    behaviours.us.push_back(b * 1e6);
    drawing.us.push_back(d * 1e6);
  };
  const int status = app::RunHeadless(o, engine::ResolveDataDir(dataDir), &probe);
  std::filesystem::remove_all(dataDir);
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  std::printf("scene %s, %zu frames of %s\n", o.scene.c_str(), physics.us.size(),
              o.inputFile.c_str());
  physics.Print("physics");
  behaviours.Print("behaviours");
  drawing.Print("drawing");
  std::printf("peak memory %.1f MiB\n", static_cast<double>(ru.ru_maxrss) / 1024.0);
  return status;
}
