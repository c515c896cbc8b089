#include "Simulation.h"

#include <algorithm>
#include <cmath>

#include "creatures/BigBird.h"
#include "creatures/BigBirdCreator.h"
#include "creatures/Timer.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/tiles/TileMap.h"
#include "mountain/CaveGenerator.h"
#include "mountain/PlatformController.h"
#include "mountain/PlatformCreator.h"
#include "player/Player.h"
#include "presentation/CanvasManager.h"

namespace solve {

namespace {

app::Options OptionsFor(const std::string& scene, const std::string& assetsDir) {
  app::Options o;
  o.headless = true;
  o.scene = scene;
  o.assetsDir = assetsDir;
  return o;
}

// The frames over which a creature's speed is taken.
constexpr int kSpeedFrames = 6;

engine::tiles::TileMap* MapNamed(engine::World& w, const char* name) {
  engine::Object* o = w.Find(name);
  return o ? o->Get<engine::tiles::TileMap>() : nullptr;
}

}  // namespace

// Members are built in declaration order, so options_ must stay declared ahead of runs_, which is
// constructed from it. No run begins here; Restart does that.
Simulation::Simulation(const std::string& scene, uint64_t seed, const std::string& assetsDir,
                       const std::string& dataDir)
    : options_(OptionsFor(scene, assetsDir)), seed_(seed), runs_(options_, dataDir) {
  runs_.SetLogToStderr(false);
}

Simulation::~Simulation() = default;

void Simulation::Restart() {
  runs_.Begin(seed_);
  player_ = nullptr;
  frame_ = 0;
  obs_ = Observation{};
  seen_.clear();
  keepSight_ = 0;
  sights_.clear();
}

const Observation& Simulation::Frame(const engine::input::InputState& input) {
  runs_.Frame(input);
  ++frame_;
  ++played_;
  Read();
  if (keepSight_ > 0) {
    sights_.push_back({obs_.frame, Enemies(), MoversNow()});
    while (static_cast<int>(sights_.size()) > keepSight_) sights_.pop_front();
  }
  return obs_;
}

void Simulation::KeepSight(int frames) {
  keepSight_ = frames;
  while (static_cast<int>(sights_.size()) > keepSight_) sights_.pop_front();
}

const Sight* Simulation::SeenAgo(int late) const {
  if (sights_.empty()) return nullptr;
  const int back = std::min(late, static_cast<int>(sights_.size()) - 1);
  return &sights_[sights_.size() - 1 - static_cast<size_t>(back)];
}

void Simulation::Replay(const Recording& r, int until) {
  Cursor c(r);
  // The cursor counts from frame 0: skip what has been played.
  while (c.frame() < frame_) c.Next();
  while (frame_ < until) {
    Frame(c.Next());
    // A move played from here finds the creatures' speeds as one played on from the frames
    // before would.
    if (frame_ > until - kSpeedFrames) Enemies();
  }
}

void Simulation::Read() {
  engine::Engine& e = runs_.engine();
  obs_.frame = frame_ - 1;
  obs_.inLevel = e.hasWorld() && e.ActiveSceneName() == options_.scene;
  obs_.life = game::Player::life;
  obs_.inBonusStage = game::Player::inBonusStage;
  obs_.levelCleared = game::Player::levelCleared;
  obs_.winnerBonus = game::CanvasManager::winnerBonus;
  obs_.countdownOut = game::Player::inBonusStage && !(game::Timer::timer > 0);
  obs_.score = game::CanvasManager::score;
  if (!obs_.inLevel) {
    player_ = nullptr;
    return;
  }
  if (!player_) player_ = e.world().FindOfKind<game::Player>();
  if (!player_) return;
  const engine::Vec3 p = player_->object().Position();
  obs_.x = p.x;
  obs_.y = p.y;
  if (player_->rb) {
    const engine::Vec2 v = player_->rb->velocity();
    obs_.vx = v.x;
    obs_.vy = v.y;
  }
  if (player_->collider) obs_.halfWidth = player_->collider->size.x / 2;
  obs_.facing = player_->object().localScale().x < 0 ? -1 : 1;
  obs_.grounded = player_->grounded;
  obs_.damaged = player_->isDamaged;
  obs_.attacking = player_->attacking;
  obs_.floorNo = player_->floorNo;
}

// Changes nothing in the engine. With a step of 0.02 s, normal time scale and an empty
// accumulator, six frames take 0, 1, 1, 1, 1 and 1 steps.
int Simulation::PhysicsStepsAhead(int frames) {
  engine::Engine& e = runs_.engine();
  const engine::Time& t = e.time();
  // The frame loop's own arithmetic (engine::Time), played ahead on a copy of its accumulator.
  double acc = t.accumulator();
  const float dt = std::min(1.0f / 60.0f, engine::Time::kMaxFrame) * t.timeScale();
  int steps = 0;
  for (int i = 0; i < frames; ++i) {
    acc += dt;
    // The small tolerance lets a sum that rounding left just short of a step still count as one;
    // the clamp below then removes the tiny negative remainder.
    while (acc + 1e-7 >= engine::Time::kFixedStep) {
      acc -= engine::Time::kFixedStep;
      if (acc < 0) acc = 0;
      ++steps;
    }
  }
  return steps;
}

std::string Simulation::NearestEnemy() {
  engine::Engine& e = runs_.engine();
  if (!e.hasWorld()) return "";
  std::string name;
  float best = 0;
  for (engine::Object* o : e.world().objects()) {
    if (!o->ActiveInHierarchy() || !o->CompareTag("Enemy")) continue;
    const engine::Vec3 p = o->Position();
    // Squared distance is enough for comparing, so no root is taken.
    const float d = (p.x - obs_.x) * (p.x - obs_.x) + (p.y - obs_.y) * (p.y - obs_.y);
    if (name.empty() || d < best) {
      best = d;
      // Route birds are all "Bird": their group names them.
      name = o->parent() ? o->parent()->name() + "/" + o->name() : o->name();
    }
  }
  return name;
}

std::vector<Enemy> Simulation::Enemies() {
  std::vector<Enemy> out;
  std::vector<Seen> now;
  engine::Engine& e = runs_.engine();
  if (!e.hasWorld()) return out;
  for (engine::Object* o : e.world().objects()) {
    if (!o->ActiveInHierarchy() || !o->CompareTag("Enemy")) continue;
    const engine::physics::BoxCollider* box = nullptr;
    for (const auto& c : o->components()) {
      const auto* b = dynamic_cast<const engine::physics::BoxCollider*>(c.get());
      // There is no break, so the last enabled trigger box wins.
      if (b && b->isTrigger && b->enabled()) box = b;
    }
    if (!box) continue;
    const engine::Vec3 p = o->Position();
    Enemy en;
    en.name = o->name();
    en.x = p.x + box->offset.x;
    en.y = p.y + box->offset.y;
    en.halfWidth = box->size.x / 2;
    en.halfHeight = box->size.y / 2;
    // The speed over the longest stretch of the last few frames.
    const Seen* from = nullptr;
    // Sightings from the current frame are passed over, which keeps the time below from being zero
    // when this is called twice in a frame. A creature without an earlier sighting keeps speed 0.
    for (const Seen& s : seen_)
      if (s.object == o && s.frame < frame_ && (!from || s.frame < from->frame)) from = &s;
    if (from) {
      // Called every frame, the oldest sighting is 7 frames back: a move of 0.07 in that time
      // gives 0.07 / (7 / 60) = 0.6 per second.
      const float dt = static_cast<float>(frame_ - from->frame) / 60.0f;
      en.vx = (p.x - from->x) / dt;
      en.vy = (p.y - from->y) / dt;
    }
    for (const Seen& s : seen_)
      if (s.object == o && s.frame >= frame_ - kSpeedFrames) now.push_back(s);
    now.push_back({o, p.x, p.y, frame_});
    out.push_back(en);
  }
  // Replacing the list also forgets creatures that were inactive or had no enabled trigger box in
  // this call; they start again without a speed.
  seen_ = std::move(now);
  return out;
}

Movers Simulation::MoversNow() {
  Movers m;
  engine::Engine& e = runs_.engine();
  if (!e.hasWorld()) return m;
  // The collider that carries or catches the climber: the solid one of a platform, the trigger
  // of the bird.
  const auto place = [](engine::Object& o, bool trigger, Mover* out) {
    const engine::Vec3 p = o.Position();
    out->x = p.x;
    out->y = p.y;
    for (const auto& c : o.components()) {
      const auto* box = dynamic_cast<const engine::physics::BoxCollider*>(c.get());
      if (!box || box->isTrigger != trigger) continue;
      out->halfWidth = box->size.x / 2;
      out->top = p.y + box->offset.y + box->size.y / 2;
      out->bottom = p.y + box->offset.y - box->size.y / 2;
      break;
    }
  };
  for (engine::Object* o : e.world().objects()) {
    if (!o->ActiveInHierarchy()) continue;
    if (const auto* pc = o->Get<game::PlatformController>()) {
      Mover mv;
      place(*o, false, &mv);
      mv.vx = pc->moveToRight ? pc->speed : -pc->speed;
      m.platforms.push_back(mv);
    } else if (const auto* bird = o->Get<game::BigBird>()) {
      place(*o, true, &m.bird);
      const bool right = bird->dir == game::BigBird::Direction::Right;
      const bool inbound = right ? bird->movingRight : bird->movingLeft;
      // Facing right, the bird has positive speed while movingRight is set and negative otherwise;
      // facing left, negative while movingLeft is set and positive otherwise.
      m.bird.vx = (right == inbound ? 1.0f : -1.0f) * bird->speed;
      m.hasBird = true;
    } else if (o->Get<game::PlatformCreator>()) {
      m.streams.push_back(o->Position().y);
    } else if (o->Get<game::BigBirdCreator>()) {
      m.summit = o->Position().y;
    }
  }
  return m;
}

int Simulation::FloorCount() {
  engine::Engine& e = runs_.engine();
  if (!e.hasWorld()) return 0;
  const game::CaveGenerator* caves = e.world().FindOfKind<game::CaveGenerator>();
  return caves ? caves->floorCount : 0;
}

Cell Simulation::At(int column, int row) {
  engine::Engine& e = runs_.engine();
  if (!e.hasWorld()) return Cell::Empty;
  engine::World& w = e.world();
  const engine::Int3 cell{column, row, 0};
  const auto has = [&](const char* name) {
    engine::tiles::TileMap* m = MapNamed(w, name);
    return m && m->HasTile(cell);
  };
  // The order decides when maps overlap: breakable bricks are reported ahead of steel. A map the
  // level lacks counts as having no tile.
  if (has("BrickMap")) return Cell::Brick;
  if (has("ConveyorLeftBrick") || has("ConveyorRightBrick")) return Cell::ConveyorBrick;
  if (has("ConveyorLeftSteel") || has("ConveyorRightSteel")) return Cell::Conveyor;
  if (has("SteelMap") || has("SteelVertical")) return Cell::Steel;
  return Cell::Empty;
}

Cell Simulation::Across(float x, float halfWidth, int row) {
  // A box whose side lies on a cell's edge still meets that cell's brick.
  constexpr float kTouch = 0.002f;
  Cell most = Cell::Empty;
  const auto rank = [](Cell c) {
    switch (c) {
      case Cell::Empty:
        return 0;
      case Cell::Brick:
      case Cell::ConveyorBrick:
        return 1;
      case Cell::Conveyor:
      case Cell::Steel:
        return 2;
    }
    return 0;
  };
  // At x = 0.05 with half width 0.03 the right side lies on the edge at 0.08; the margin makes it
  // 0.082, so columns 0 and 1 are both checked.
  for (int c = ColumnAt(x - halfWidth - kTouch); c <= ColumnAt(x + halfWidth + kTouch); ++c) {
    const Cell here = At(c, row);
    // One steel cell outranks any bricks beside it, which makes PlayStep give up on the spot.
    // Between equal ranks the leftmost stays.
    if (rank(here) > rank(most)) most = here;
  }
  return most;
}

int Simulation::ColumnAt(float x) {
  // Floor rather than a plain cast, which would put x = -0.01 in column 0 instead of -1.
  return static_cast<int>(std::floor(x / kCell));
}

int Simulation::StandingRow(float y) {
  // y is the top of the climber's box. Feet at height 0 give -0.02 / 0.08 = -0.25, so row -1, the
  // one under them; the 0.02 keeps feet resting on the edge, or slightly above it, from reading as
  // the row they stand in.
  return static_cast<int>(std::floor((y - kClimberHeight - 0.02f) / kCell));
}

}  // namespace solve
