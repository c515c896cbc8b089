#include "player/Player.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "creatures/Timer.h"
#include "engine/core/Kinds.h"
#include "engine/core/Object.h"
#include "engine/core/Saturate.h"
#include "engine/core/Services.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/physics/Physics2D.h"
#include "engine/tiles/TileLayer.h"

FP_REGISTER_KIND(game::Player)

namespace game {

namespace {

using engine::Vec2;
using engine::Vec3;
using engine::tiles::TileMap;

// The table of tile maps, by index; later entries exist only in levels that have them.
constexpr std::array<const char*, 7> kMapNames = {
    "BrickMap",      "SteelMap",           "ConveyorLeftBrick", "ConveyorLeftSteel",
    "SteelVertical", "ConveyorRightBrick", "ConveyorRightSteel"};

// How far below the feet the ground check looks.
constexpr float kGroundRay = 0.02f;
// Air control after the first airborne frame.
constexpr float kAirMoveSpeed = 0.3f;
// The jump's momentum change, upwards.
constexpr float kJumpImpulse = 3.0f;
// How fast the dying climber's sprite darkens, per second of game time.
constexpr float kDarkenRate = 2.0f;

TileMap* MapOf(engine::World& w, const char* name) {
  engine::Object* o = w.Find(name);
  return o ? o->Get<TileMap>() : nullptr;
}

// Whether a row of a tile layer (its cells by ascending x) holds a tile in column x.
bool RowHolds(std::span<const engine::tiles::RowEntry> row, int32_t x) {
  const auto at =
      std::lower_bound(row.begin(), row.end(), x,
                       [](const engine::tiles::RowEntry& e, int32_t v) { return e.x < v; });
  return at != row.end() && at->x == x;
}

// Whether a collider on the layers of `mask` comes near the ground probes cast from `origins`
// (one height, kGroundRay down): when none does, none of the probes can hit. Not finite origins
// leave the answer to the probes themselves.
bool GroundMayBeNear(engine::World& w, const std::array<Vec2, 4>& origins, uint32_t mask) {
  // Far more than the distance within which a ray counts as starting on a collider's face, and
  // than the rounding of the probes' ends.
  constexpr float kMargin = 1e-4f;
  float low = origins[0].x, high = low;
  for (const Vec2& o : origins) {
    if (!std::isfinite(o.x) || !std::isfinite(o.y)) return true;
    low = std::min(low, o.x);
    high = std::max(high, o.x);
  }
  const float y = origins[0].y;
  return engine::physics::AnyColliderNear(w, Vec2{low - kMargin, y - kGroundRay - kMargin},
                                          Vec2{high + kMargin, y + kMargin}, mask);
}

const engine::input::InputState& InputOf(const engine::Services& s) {
  static const engine::input::InputState kNone;
  return s.input ? *s.input : kNone;
}

}  // namespace

void Player::Fields(engine::FieldVisitor& v) {
  v("bricks", bricks);
  v("conveyorBricks", conveyorBricks);
  v("collisionMask", collisionMask);
  v("moveSpeed", moveSpeed);
  v("brickCount", brickCount);
  v("allMaps", allMaps);
  v("brickMap", brickMap);
  v("conveyorLeftMap", conveyorLeftMap);
  v("conveyorRightMap", conveyorRightMap);
  v("rb", rb);
  v("anim", anim);
  v("directionalInput", directionalInput);
  v("save", save);
  v("attacking", attacking);
  v("grounded", grounded);
  v("tilePoses", tilePoses);
  v("collider", collider);
  v("hammerCol", hammerCol);
  v("hammer2Col", hammer2Col);
  v("resetVx", resetVx);
  v("floorNo", floorNo);
  v("renderer", renderer);
  v("deathAnim", deathAnim);
  v("currentPosTracker", currentPosTracker);
  v("currentPosAdjusted", currentPosAdjusted);
  v("isDamaged", isDamaged);
  v("goTransparent", goTransparent);
  v("freezeFrame", freezeFrame);
  v("levelUpdated", levelUpdated);
  v("sound", sound);
  v("canvas", canvas);
  v("conveyorValue", conveyorValue);
}

void Player::Load() {
  // The grid's children only give the table's length; its entries are found by name at start.
  engine::Object* grid = world().Find("Grid");
  allMaps.clear();
  allMaps.resize(grid ? grid->ChildCount() : 0);
  inBonusStage = false;
  levelCleared = false;
}

void Player::Start() {
  for (size_t i = 0; i < allMaps.size() && i < kMapNames.size(); ++i)
    allMaps[i] = MapOf(world(), kMapNames[i]);
  brickCount = 0;
  canvas = world().FindOfKind<CanvasManager>();
  sound = world().FindOfKind<SoundManager>();
  save = world().FindOfKind<SaveManager>();
  renderer = object().Get<engine::render::SpriteRenderer>();
  conveyorLeftMap = MapOf(world(), "ConveyorLeftBrick");
  conveyorRightMap = MapOf(world(), "ConveyorRightBrick");
  brickMap = MapOf(world(), "BrickMap");
  if (engine::Object* hammer = object().Child(0))
    hammerCol = hammer->Get<engine::physics::BoxCollider>();
  if (engine::Object* airHitbox = object().Child(1))
    hammer2Col = airHitbox->Get<engine::physics::BoxCollider>();
  rb = object().Get<engine::physics::RigidBody>();
  collider = object().Get<engine::physics::BoxCollider>();
  anim = object().Get<engine::render::Animator>();
  life = 1;
  currentPosAdjusted = Vec3{0, -0.399f, 0};
}

void Player::Update() {
  GroundCheck();

  const auto& input = InputOf(services());
  const float h = canvas && canvas->buttonPressed ? static_cast<float>(canvas->direction)
                                                  : input.Axis("Horizontal");
  const float v = input.Axis("Vertical");
  directionalInput = Vec2{h, v};

  // moveSpeed still holds the factor that the previous frame left.
  if (rb) {
    if (attacking)
      rb->SetVelocity(Vec2{0, 0});
    else
      rb->SetVelocity(Vec2{conveyorValue + h * moveSpeed, rb->velocity().y});
  }

  if (grounded) {
    if (!isDamaged) UpdateRespawnPoint();
    tilePoses.clear();
    resetVx = false;
    moveSpeed = 1;
  } else {
    // The first airborne frame kills the run-up, so jumps go nearly straight up.
    if (!resetVx) {
      directionalInput.x = 0;
      if (rb) rb->SetVelocity(Vec2{0, rb->velocity().y});
      resetVx = true;
    }
    moveSpeed = kAirMoveSpeed;
  }

  if (goTransparent) Darken();

  if (!freezeFrame) {
    Jump();
    Attack();
    Animations();
    if (hammer2Col) hammer2Col->SetEnabled(!grounded);
  }

  // The countdown ran out: a time scale of 0 keeps this from firing again.
  engine::Time& time = *services().time;
  if (!(Timer::timer > 0) && time.timeScale() != 0) {
    StartSequence(EndDelayTimer());
    time.SetTimeScale(0);
  }

  // The two endings that win set the flag and save at once; this catches any other.
  if (levelCleared) SaveWin();
}

void Player::UpdateRespawnPoint() {
  currentPosTracker = object().Position();
  // The maps of a level share one grid: the climber's cell is found once for each grid.
  const engine::tiles::Grid* grid = nullptr;
  engine::Int3 cell;
  for (auto& entry : allMaps) {
    TileMap* map = entry.get();
    if (!map) continue;
    if (!grid || map->grid() != grid) {
      grid = map->grid();
      cell = map->WorldToCell(currentPosTracker);
    }
    // Ground three rows down, under the climber or one column to either side.
    const std::span<const engine::tiles::RowEntry> below = map->Layer().Row(cell.y - 3);
    int32_t column = 0;
    bool found = false;
    for (int32_t dx : {0, -1, 1}) {
      if (RowHolds(below, cell.x + dx)) {
        column = cell.x + dx;
        found = true;
        break;
      }
    }
    if (!found) continue;
    const Vec3 centre = map->GetCellCenterWorld(engine::Int3{column, cell.y, 0});
    currentPosAdjusted = Vec3{centre.x, currentPosTracker.y, 0};
  }
}

void Player::Darken() {
  if (!renderer) return;
  const float t = services().time->deltaTime();
  const engine::Color c = renderer->color;
  // No lower bound: the channels go on below 0, which draws as black.
  renderer->color =
      engine::Color{c.r - kDarkenRate * t, c.g - kDarkenRate * t, c.b - kDarkenRate * t, 1};
}

void Player::GroundCheck() {
  // Standing, the first probe mostly finds the ground at once; in the air a look around first
  // mostly spares all four.
  const bool wasGrounded = grounded;
  grounded = false;
  if (collider) {
    const float w = collider->size.x;
    const engine::Rect bounds = collider->Bounds();
    const float x0 = bounds.MinX();
    const float y0 = bounds.MinY();
    std::array<Vec2, 4> origins;
    for (size_t i = 0; i < origins.size(); ++i)
      origins[i] = Vec2{x0 + static_cast<float>(i) * w / 3, y0};
    // Ground under any of the four probes will do: the rest are not cast, nor any of them when no
    // ground comes near.
    if (wasGrounded || GroundMayBeNear(world(), origins, collisionMask.bits)) {
      for (size_t i = 0; i < origins.size() && !grounded; ++i) {
        // Cast from the climber's own feet: a one-way platform it jumps up through is no ground.
        if (engine::physics::Raycast(world(), origins[i], Vec2{0, -1}, kGroundRay,
                                     collisionMask.bits, rb.get()))
          grounded = true;
      }
    }
  }
  if (canvas) canvas->canJump = grounded;
}

void Player::Jump() {
  const bool asked =
      InputOf(services()).KeyDown(engine::input::Key::Space) || (canvas && canvas->jump);
  // A touch jump asked for on the ground stays pending while airborne; one asked for before the
  // take-off has moved the climber counts as asked for in the air.
  if (!asked || !grounded || jumpUnstepped_) return;
  if (canvas) canvas->jump = false;
  if (sound) sound->JumpPlay();
  if (rb) rb->AddImpulse(Vec2{0, kJumpImpulse});
  jumpUnstepped_ = true;
  StartSequence(JumpStepped());
}

engine::Task Player::JumpStepped() {
  co_await engine::NextPhysicsStep();
  jumpUnstepped_ = false;
}

void Player::Attack() {
  // Follows the swing one frame late: on the frame after it starts, off the frame after it ends.
  if (hammerCol) hammerCol->SetEnabled(attacking);
  const bool asked = InputOf(services()).KeyDown(engine::input::Key::F) || (canvas && canvas->hit);
  if (!asked) return;
  if (!attacking && grounded) {
    StartSequence(AttackExit());
    attacking = true;
  }
  // A request in the air or during a swing is dropped.
  if (canvas) canvas->hit = false;
}

engine::Task Player::AttackExit() {
  co_await engine::WaitGame(0.3f);
  attacking = false;
}

void Player::Animations() {
  // The state is chosen first and played once, so that a state that goes on playing is never
  // restarted by another one played earlier in the same frame.
  const char* state = nullptr;
  if (levelCleared)
    state = "PlayerHang";
  else if (attacking)
    state = "PlayerHit";
  else if (grounded)
    state = directionalInput.x != 0 ? "PlayerRun" : "PlayerIdle";
  if (!levelCleared && !grounded) {
    const float vy = rb ? rb->velocity().y : 0;
    state = vy > 0 ? "PlayerJump" : "PlayerFall";
  }
  if (state && anim) anim->Play(state);

  // Facing right is +1; anything but a full left or right keeps the last facing.
  if (directionalInput.x == -1)
    object().SetLocalScale(Vec3{-1, 1, 1});
  else if (directionalInput.x == 1)
    object().SetLocalScale(Vec3{1, 1, 1});
}

}  // namespace game
