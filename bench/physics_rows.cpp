// How long a physics step takes on a mountain-sized world: 10 floors of 60 columns of tile rows
// (a brick band between two steel maps on every floor, with a few holes), 40 climber-sized bodies
// running and hopping, bricks broken from below and refilled. Prints the mean and 99th percentile
// of the step alone and of the step with what the game adds to it (taking the events, four
// ground rays per body).
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <vector>

#include "engine/physics/PhysicsWorld.h"

namespace {

using namespace engine::physics;
using engine::Vec2;
using Clock = std::chrono::steady_clock;

constexpr float kCell = 0.08f;
constexpr int kFloors = 10;
constexpr int kFirstColumn = -30, kLastColumn = 29;
constexpr int kBodies = 40;
constexpr int kSteps = 3000;
constexpr Vec2 kHalf{0.03f, 0.08f};

int FloorRow(int floor) {
  return 6 * floor - 9;
}

// A small deterministic generator so every run does the same work.
struct Lcg {
  std::uint32_t s = 12345;
  std::uint32_t Next() { return s = s * 1664525u + 1013904223u; }
  int Range(int lo, int hi) {
    return lo + static_cast<int>(Next() % static_cast<unsigned>(hi - lo));
  }
};

struct Figures {
  double mean = 0, p99 = 0;
};

Figures Summarise(std::vector<double> micros) {
  Figures f;
  for (double m : micros) f.mean += m;
  f.mean /= static_cast<double>(micros.size());
  std::sort(micros.begin(), micros.end());
  f.p99 = micros[static_cast<std::size_t>(0.99 * static_cast<double>(micros.size() - 1))];
  return f;
}

}  // namespace

int main() {
  WorldDef def;
  const int ground = def.layers.Add("Ground");
  const int climbers = def.layers.Add("Player");
  def.layers.SetCollides(climbers, climbers, false);
  PhysicsWorld world(def);

  TileRowDef steelDef, brickDef;
  steelDef.layer = brickDef.layer = ground;
  steelDef.owner = 1;
  brickDef.owner = 2;
  TileRowCollider& steel = world.CreateTileRows(steelDef);
  TileRowCollider& bricks = world.CreateTileRows(brickDef);
  Lcg rng;
  for (int floor = 0; floor < kFloors; ++floor) {
    std::vector<int> steelXs, brickXs;
    for (int x = kFirstColumn; x <= kLastColumn; ++x) {
      if (x >= -12 && x <= 11) {
        if (rng.Range(0, 12) != 0) brickXs.push_back(x);  // a few holes
      } else {
        steelXs.push_back(x);
      }
    }
    steel.SetRow(FloorRow(floor), steelXs);
    bricks.SetRow(FloorRow(floor), brickXs);
  }

  std::vector<BodyId> bodies;
  std::vector<ColliderId> boxes;
  std::vector<float> direction;
  for (int i = 0; i < kBodies; ++i) {
    const int floor = i % kFloors;
    BodyDef bd;
    bd.type = BodyType::Dynamic;
    bd.position = {-2.0f + 0.1f * static_cast<float>(i), (FloorRow(floor) + 1) * kCell + 0.2f};
    bd.gravityScale = 0.75f;
    bd.fixedRotation = true;
    bd.allowSleep = false;
    bodies.push_back(world.CreateBody(bd));
    BoxDef box;
    box.halfSize = kHalf;
    box.layer = climbers;
    box.owner = static_cast<Owner>(100 + i);
    boxes.push_back(world.AddBox(bodies.back(), box));
    direction.push_back(i % 2 ? 1.0f : -1.0f);
  }

  std::vector<double> stepTimes, frameTimes;
  std::deque<std::pair<int, int>> broken;  // brick cells waiting to be filled again
  long events = 0, rays = 0, rayHits = 0, rebuilt = 0;
  const std::uint32_t groundMask = LayerMatrix::Bit(ground);
  for (int step = 0; step < kSteps; ++step) {
    const auto frameStart = Clock::now();
    // What the game's behaviours do between steps: ground checks, running, jumping.
    for (int i = 0; i < kBodies; ++i) {
      const BodyId b = bodies[static_cast<std::size_t>(i)];
      const engine::physics::Aabb feet = world.Bounds(boxes[static_cast<std::size_t>(i)]);
      bool grounded = false;
      for (int k = 0; k < 4; ++k) {
        const float x = feet.lower.x + static_cast<float>(k) * (2 * kHalf.x) / 3;
        const bool hit = world.RayCast({x, feet.lower.y}, {0, -1}, 0.02f, groundMask).has_value();
        grounded = grounded || hit;
        ++rays;
        rayHits += hit;
      }
      float& dir = direction[static_cast<std::size_t>(i)];
      const Vec2 p = world.Position(b);
      if (p.x > 2.2f) dir = -1;
      if (p.x < -2.2f) dir = 1;
      world.SetVelocity(b, {dir * (grounded ? 1.0f : 0.3f), world.Velocity(b).y});
      if (grounded && (step + 7 * i) % 45 == 0) world.ApplyImpulse(b, {0, 3});
      if (p.y < -2.0f) world.SetPosition(b, {p.x, 3.5f});  // fell out: back to the top
    }
    // A brick breaks now and then, and the oldest hole is filled again when nobody is in it.
    if (step % 10 == 0) {
      const int x = rng.Range(-12, 12), y = FloorRow(rng.Range(0, kFloors));
      if (bricks.Occupied(x, y)) {
        bricks.SetCell(x, y, false);
        broken.emplace_back(x, y);
        ++rebuilt;
      }
    }
    if (step % 10 == 5 && broken.size() > 8) {
      const auto [x, y] = broken.front();
      if (bricks.QueryCell(x, y).empty()) {
        bricks.SetCell(x, y, true);
        broken.pop_front();
        ++rebuilt;
      }
    }

    const auto stepStart = Clock::now();
    world.Step(0.02f);
    const auto stepEnd = Clock::now();
    events += static_cast<long>(world.TakeEvents().size());
    const auto frameEnd = Clock::now();
    stepTimes.push_back(std::chrono::duration<double, std::micro>(stepEnd - stepStart).count());
    frameTimes.push_back(std::chrono::duration<double, std::micro>(frameEnd - frameStart).count());
  }

  const Figures step = Summarise(stepTimes), frame = Summarise(frameTimes);
  std::printf("physics_rows: %d floors x %d columns, %d bodies, %d steps of 0.02 s\n", kFloors,
              kLastColumn - kFirstColumn + 1, kBodies, kSteps);
  std::printf("  tile boxes: %d (steel %d, brick %d), row rebuilds asked: %ld\n",
              steel.RunCount() + bricks.RunCount(), steel.RunCount(), bricks.RunCount(), rebuilt);
  std::printf("  step:                    mean %8.1f us   p99 %8.1f us\n", step.mean, step.p99);
  std::printf("  step + events + 4 rays:  mean %8.1f us   p99 %8.1f us\n", frame.mean, frame.p99);
  std::printf("  events %ld (%.1f a step), rays %ld (%.0f%% hit)\n", events,
              static_cast<double>(events) / kSteps, rays,
              100.0 * static_cast<double>(rayHits) / static_cast<double>(rays));
  return 0;
}
