#pragma once
// A headless run of the game measured frame by frame (thread CPU time) next to its floor: a bare
// Box2D world of the same bodies (BareWorld.h), built again whenever the game's bodies or shapes
// change (and stepped once, untimed, so that its contacts exist as the game's do), stepped as
// many times as the game stepped in each frame.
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

namespace bench {

inline double CpuSeconds() {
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
  Samples playing;  // the game's frames that took a physics step
  int floorBuilds = 0, maxBodies = 0, maxFixtures = 0, steps = 0;
};

// Plays the run; with `draw`, every frame is drawn off screen and no floor is kept.
inline RunResult RunWithFloor(const app::Options& o, bool draw) {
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
    if (c.physicsSteps > 0) r.playing.us.push_back(r.game.us.back());
    r.steps += c.physicsSteps;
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
      bare->Warm();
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
    std::fprintf(stderr, "bench: the run ended with status %d\n", status);
    std::exit(1);
  }
  return r;
}

}  // namespace bench
