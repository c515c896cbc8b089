// Frame costs of a full level's worth of tile rows (60 columns x 10 floors) with a few dozen bodies
// hopping on them, run headless for a few thousand frames. Prints the mean and 99th-percentile CPU
// time per frame of physics, behaviours (everything else the frame loop does) and drawing.
//
//   bench_frame_costs [frames=3000] [bodies=40]
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "../tests/support/HeadlessGame.h"
#include "app/Systems.h"
#include "engine/core/Kinds.h"
#include "engine/core/Settings.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/DrawList.h"
#include "engine/sdl/SdlSurfaceScreen.h"
#include "engine/tiles/TileMap.h"

namespace {

// Counts the CPU time of the calling thread alone, so waiting and other threads' work add nothing.
// The start point is arbitrary: use differences between two calls.
double CpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return ts.tv_sec + ts.tv_nsec * 1e-9;
}

// Jumps whenever it stands on ground, and walks back and forth.
struct Hopper : engine::Behaviour {
  FP_KIND(Hopper)
 public:
  float dir = 1;
  void Update() override {
    auto* rb = object().Get<engine::physics::RigidBody>();
    const engine::Vec3 p = object().Position();
    // The box made in main is 0.16 high, so its lower edge is 0.08 under the centre. The ray
    // starts 0.001 below that edge and ends 0.101 below the centre.
    const bool grounded =
        engine::physics::Raycast(world(), {p.x, p.y - 0.081f}, {0, -1}, 0.02f,
                                 engine::physics::LayerMaskOf(world(), {"Ground"}))
            .has_value();
    // The direction is set by side, not flipped, so a body still past the limit on the next frame
    // keeps heading back.
    if (p.x > 2.2f) dir = -1;
    if (p.x < -2.2f) dir = 1;
    // Only the sideways speed is replaced; the vertical speed is passed through so that walking
    // doesn't cancel a jump or a fall.
    rb->SetVelocity({dir * 0.8f, rb->velocity().y});
    if (grounded) rb->AddImpulse({0, 2.6f});
  }
};

struct Stats {
  std::vector<double> samples;
  void Add(double s) { samples.push_back(s * 1e6); }
  void Print(const char* name) {
    // Sorts in place, so the samples' frame order is gone after printing. With 3000 samples the
    // 99th percentile is index 2970.
    std::sort(samples.begin(), samples.end());
    double sum = 0;
    for (double s : samples) sum += s;
    const double mean = samples.empty() ? 0 : sum / samples.size();
    const double p99 =
        samples.empty() ? 0 : samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
    std::printf("%-11s mean %8.1f us   p99 %8.1f us\n", name, mean, p99);
  }
};

}  // namespace

FP_REGISTER_KIND(Hopper)

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::atoi(argv[1]) : 3000;
  const int bodies = argc > 2 ? std::atoi(argv[2]) : 40;
  const std::string dir = FROSTPEAK_BENCH_DIR;
  testsupport::HeadlessGame game;
  game.Folder(dir)
      .SpritesFrom(FROSTPEAK_ASSET_DIR)
      .WithSettings(
          engine::ProjectSettings::Load(std::string(FROSTPEAK_ASSET_DIR) + "/settings.json"));
  game.Build();
  engine::Engine& e = *game.engine;
  double physicsThisFrame = 0;
  // The original step is copied before the hook is replaced, as the wrapper calls it; times are
  // summed because a frame may take several steps.
  auto step = e.systems().physicsStep;
  e.systems().physicsStep = [&](engine::World& w, float dt) {
    const double t0 = CpuSeconds();
    step(w, dt);
    physicsThisFrame += CpuSeconds() - t0;
  };
  game.Open("Bench");
  engine::World& w = e.world();
  auto* map = w.Find("BrickMap")->Get<engine::tiles::TileMap>();
  engine::TileRef brick;
  brick.path = "GrassBrick";
  // Every 13th column is a hole, shifted per floor: floor 0 has holes at -26, -13, 0, 13 and 26,
  // floor 1 at -20, -7, 6 and 19.
  for (int floor = 0; floor < 10; ++floor)
    for (int x = -29; x <= 29; ++x)
      if ((x + floor * 7) % 13 != 0) map->SetTile({x, 6 * floor - 9, 0}, brick);
  for (int i = 0; i < bodies; ++i) {
    engine::Object& o = w.NewObject("Body" + std::to_string(i));
    // With 40 bodies, neighbours are 0.1 apart in x, and the start height cycles through nine
    // levels: body 10 starts at (-1, -0.02).
    o.SetLocalPosition({-2.0f + 4.0f * i / bodies, -0.5f + 0.48f * (i % 9), 0});
    o.SetLayer("Player");
    auto& rb = w.Add<engine::physics::RigidBody>(o);
    rb.mass = 1;
    auto& box = w.Add<engine::physics::BoxCollider>(o);
    box.size = {0.06f, 0.16f};
    w.Add<Hopper>(o);
    w.Enter(o);
  }
  engine::sdl::SdlSurfaceScreen screen(*game.sprites);
  Stats physics, behaviours, drawing;
  for (int f = 0; f < frames; ++f) {
    // The hook only adds, so without this reset a frame would also carry the earlier frames'
    // physics.
    physicsThisFrame = 0;
    const double t0 = CpuSeconds();
    game.Frame();
    const double t1 = CpuSeconds();
    screen.Present(app::BuildFrame(e, *game.sprites));
    const double t2 = CpuSeconds();
    physics.Add(physicsThisFrame);
    // The steps run inside Frame, so their time is taken out: 500 us with 300 us of physics leaves
    // 200.
    behaviours.Add((t1 - t0) - physicsThisFrame);
    drawing.Add(t2 - t1);
  }
  std::printf("%d frames, %d bodies, 600 tile cells a floor-row set\n", frames, bodies);
  physics.Print("physics");
  behaviours.Print("behaviours");
  drawing.Print("drawing");
  return 0;
}
