// Start-up of the game in a window, to the menu's first presented frame: the time of each stage
// from the process's start (read from the kernel, so the loading of the program and its
// libraries counts), in milliseconds of wall-clock time, median of several runs. Each run is a
// fresh process (this program runs itself); they share one data folder, made by a first run that
// is not counted, as a player's second start finds it.
//
//   bench_startup [runs=7]
// Needs a display (DISPLAY, e.g. under xvfb-run). The "window" stage makes the window and its
// renderer: SDL's software one on a display without direct rendering (Xvfb), OpenGL elsewhere.
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/Session.h"
#include "engine/platform/DataDir.h"

namespace {

// Milliseconds since this process started, on the clock the kernel stamps processes with.
double SinceProcessStart() {
  std::ifstream stat("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  for (int i = 3; i <= 22 && fields >> field; ++i) {
  }
  const double startTicks = std::stod(field);
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  const double nowMs =
      static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
  return nowMs - startTicks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// One run in this process: prints "stage milliseconds" lines.
int Child(const std::string& dataDir) {
  std::printf("main %.1f\n", SinceProcessStart());
  app::Options o;
  o.frames = 1;
  app::WindowProbe probe;
  probe.reached = [](const char* stage) { std::printf("%s %.1f\n", stage, SinceProcessStart()); };
  const int status = app::RunWindow(o, engine::ResolveDataDir(dataDir), &probe);
  std::printf("renderer=%s\n", probe.renderer.c_str());
  std::fflush(stdout);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2 && std::strcmp(argv[1], "--child") == 0) return Child(argv[2]);
  const int runs = std::max(1, argc > 1 ? std::atoi(argv[1]) : 7);
  const std::string dataDir =
      (std::filesystem::temp_directory_path() / ("fp_startup_" + std::to_string(getpid())))
          .string();
  std::filesystem::remove_all(dataDir);
  std::vector<std::string> order;
  std::map<std::string, std::vector<double>> at;
  std::string renderer;
  for (int r = -1; r < runs; ++r) {
    const std::string command = std::string(argv[0]) + " --child " + dataDir + " 2>/dev/null";
    FILE* child = popen(command.c_str(), "r");
    char line[256];
    while (child && std::fgets(line, sizeof line, child)) {
      std::string text(line);
      if (text.rfind("renderer=", 0) == 0) {
        renderer = text.substr(9, text.find('\n') - 9);
        continue;
      }
      const size_t space = text.rfind(' ');
      if (space == std::string::npos) continue;
      const std::string stage = text.substr(0, space);
      if (r < 0) continue;
      if (!at.count(stage)) order.push_back(stage);
      at[stage].push_back(std::atof(text.c_str() + space + 1));
    }
    if (!child || pclose(child) != 0) {
      std::fprintf(stderr, "bench_startup: a run failed (is there a display?)\n");
      std::filesystem::remove_all(dataDir);
      return 1;
    }
  }
  std::filesystem::remove_all(dataDir);
  std::printf(
      "start-up of the window run to the menu's first frame, median of %d runs, ms from "
      "the process's start (its clock ticks are 10 ms); the window drawn by SDL's \"%s\" "
      "renderer\n",
      runs, renderer.c_str());
  double previous = 0;
  for (const std::string& stage : order) {
    std::vector<double>& v = at[stage];
    std::sort(v.begin(), v.end());
    const double median = v[v.size() / 2];
    std::printf("%-12s %7.1f   (+%.1f)\n", stage.c_str(), median, median - previous);
    previous = median;
  }
  return 0;
}
