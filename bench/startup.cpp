// Start-up of the game in a window, to the menu's first presented frame: the time of each stage
// from the launch (the moment before the shell that starts the run is started, so the loading of
// the program and its libraries counts; the kernel's own record of a process's start is in steps
// of 10 ms), in milliseconds of wall-clock time, median of several runs. Each run is a
// fresh process (this program runs itself); they share one data folder, made by a first run that
// is not counted, as a player's second start finds it.
//
//   bench_startup [runs=7]
// Needs a display (DISPLAY, e.g. under xvfb-run). The "window" stage makes the window and its
// renderer: SDL's software one on a display without direct rendering (Xvfb), OpenGL elsewhere.
// "pads and sound" comes after the first frame: the gamepads and the sound device start then.
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/Session.h"
#include "engine/platform/DataDir.h"

#ifdef FROSTPEAK_X11
#include <X11/Xlib.h>
#endif

namespace {

double NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// One run in this process, launched at `launchMs`: prints "stage milliseconds" lines.
int Child(const std::string& dataDir, double launchMs) {
  static double launch = launchMs;
  std::printf("main %.1f\n", NowMs() - launch);
  app::Options o;
  o.frames = 1;
  app::WindowProbe probe;
  probe.reached = [](const char* stage) { std::printf("%s %.1f\n", stage, NowMs() - launch); };
  const int status = app::RunWindow(o, engine::ResolveDataDir(dataDir), &probe);
  std::printf("renderer=%s\n", probe.renderer.c_str());
  std::fflush(stdout);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 3 && std::strcmp(argv[1], "--child") == 0) return Child(argv[2], std::atof(argv[3]));
  const int runs = std::max(1, argc > 1 ? std::atoi(argv[1]) : 7);
  const std::string dataDir =
      (std::filesystem::temp_directory_path() / ("fp_startup_" + std::to_string(getpid())))
          .string();
  std::filesystem::remove_all(dataDir);
#ifdef FROSTPEAK_X11
  // An X server whose last client leaves starts itself anew (Xvfb compiles its keymaps again),
  // for some 30 ms on the core the runs share: a run that came right after another waited for that
  // in its "video" stage. A desktop, with its other windows, never does, so the runs keep a client.
  Display* held = XOpenDisplay(nullptr);
#endif
  std::vector<std::string> order;
  std::map<std::string, std::vector<double>> at;
  std::string renderer;
  for (int r = -1; r < runs; ++r) {
    char launch[32];
    std::snprintf(launch, sizeof launch, "%.3f", NowMs());
    const std::string command =
        std::string("exec ") + argv[0] + " --child " + dataDir + " " + launch + " 2>/dev/null";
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
#ifdef FROSTPEAK_X11
  if (held) XCloseDisplay(held);
#endif
  std::printf(
      "start-up of the window run to the menu's first frame, median of %d runs, ms from the "
      "launch; the window drawn by SDL's \"%s\" renderer\n",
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
