// The climber's contacts: bricks broken from below, conveyors under the feet, and the triggers of
// floors, the bonus stage, platforms, hazards and the bonus bird.
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Platform.h"
#include "engine/core/Saturate.h"
#include "engine/core/Services.h"
#include "engine/core/World.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/tiles/TileSet.h"
#include "flow/LevelTotal.h"
#include "flow/TestLevel.h"
#include "player/ParseDecimal.h"
#include "player/Player.h"

namespace game {

namespace {

// The cell searched for a brick lies this far above each contact point.
constexpr float kAboveContact = 0.02f;
constexpr float kConveyorCarry = 0.5f;
// Where the climber hangs from the bonus bird's feet.
constexpr float kBirdHangLeftX = -0.064f;
constexpr float kBirdHangRightX = 0.0167f;
constexpr float kBirdHangDrop = 0.01300001f;

bool IsConveyor(const engine::Object& o) {
  return o.CompareTag("ConveyorLeftBrick") || o.CompareTag("ConveyorLeftSteel") ||
         o.CompareTag("ConveyorRightBrick") || o.CompareTag("ConveyorRightSteel");
}

}  // namespace

void Player::OnCollisionStay(const engine::Collision& c) {
  if (!c.other) return;
  const engine::Object& other = *c.other;
  if (other.CompareTag("Ground") && !grounded) BreakBrick(brickMap.get(), bricks, c.points);
  if (other.CompareTag("ConveyorLeftBrick")) {
    if (grounded)
      SetConveyor(-kConveyorCarry);
    else
      BreakBrick(conveyorLeftMap.get(), conveyorBricks, c.points);
  }
  if (other.CompareTag("ConveyorRightBrick")) {
    if (grounded)
      SetConveyor(kConveyorCarry);
    else
      BreakBrick(conveyorRightMap.get(), conveyorBricks, c.points);
  }
  if (other.CompareTag("ConveyorLeftSteel") && grounded) SetConveyor(-kConveyorCarry);
  if (other.CompareTag("ConveyorRightSteel") && grounded) SetConveyor(kConveyorCarry);
}

void Player::OnCollisionExit(engine::Object& other) {
  // Leaving any conveyor stops the carry, even while another one is still touched.
  if (IsConveyor(other)) conveyorValue = 0;
}

void Player::SetConveyor(float carry) {
  // A dying climber is not carried.
  conveyorValue = isDamaged ? 0 : carry;
}

void Player::BreakBrick(engine::tiles::TileMap* map, const std::vector<engine::TemplateRef>& pieces,
                        const std::vector<engine::Vec2>& points) {
  if (!map) return;
  for (const engine::Vec2& p : points) {
    const engine::Int3 cell = map->WorldToCell(engine::Vec3{p.x, p.y + kAboveContact, 0});
    if (!map->HasTile(cell)) continue;
    bool known = false;
    for (const engine::Int3& seen : tilePoses) known = known || seen == cell;
    if (!known) tilePoses.push_back(cell);
  }
  // Only the first brick of the spell may break: once it is gone, nothing else does until the
  // climber has stood on ground again (unless that cell is filled anew meanwhile).
  if (tilePoses.empty() || !map->HasTile(tilePoses.front())) return;
  const engine::Int3 first = tilePoses.front();
  const engine::tiles::Tile* tile = map->GetTile(first);
  const std::string tileName = tile ? tile->name : std::string();
  const engine::Vec3 centre = map->GetCellCenterWorld(first);
  for (const engine::TemplateRef& piece : pieces)
    if (piece.name.find(tileName) != std::string::npos) world().Instantiate(piece.name, centre, 0);
  map->SetTile(first, static_cast<const engine::tiles::Tile*>(nullptr));
  brickCount += 1;
  if (services().store) services().store->SetInt("BrickCount", brickCount);
  if (sound) {
    sound->JumpStop();
    sound->BrickPlay();
  }
  CanvasManager::score = engine::SaturatedAdd(CanvasManager::score, 10);
}

void Player::OnTriggerStay(engine::Object& other) {
  if (other.CompareTag("Cave") && grounded) {
    // A floor whose name is not a number leaves the floor number as it was.
    if (auto n = ParseDecimal(other.name())) floorNo = *n;
  }
  if (other.CompareTag("BonusBorder") && grounded) inBonusStage = true;
  if (other.CompareTag("Platform")) {
    if (grounded && !isDamaged) {
      if (object().parent() != &other) object().SetParent(&other);
    } else {
      Detach();
    }
  }
  if (other.CompareTag("Borders") && !isDamaged) {
    // Falling out of the bonus stage wins the level.
    if (inBonusStage) SaveWin();
    StartSequence(DeathDelayBorder());
    isDamaged = true;
  }
}

void Player::OnTriggerEnter(engine::Object& other) {
  if (other.CompareTag("Enemy") && !isDamaged) {
    if (sound) sound->DeathPlay();
    freezeFrame = true;
    if (rb) {
      rb->SetGravityScale(0);
      rb->SetVelocity(engine::Vec2{0, 0});
      rb->SetConstraints(engine::physics::RigidBody::Constraints::FreezeAll);
    }
    if (renderer) renderer->color = engine::Color{1, 1, 1, 1};
    if (anim) anim->speed = 0;
    StartSequence(DeathDelay());
    isDamaged = true;
  }
  // The bonus bird is caught even by a dying climber.
  if (other.CompareTag("BigBird")) {
    if (sound) sound->LevelClearPlay();
    CanvasManager::winnerBonus = true;
    const int32_t level = ParseDecimal(services().scenes->ActiveSceneName()).value_or(0);
    const int32_t bonus = engine::Saturate(int64_t{1000} * level + 2000);
    CanvasManager::score = engine::SaturatedAdd(CanvasManager::score, bonus);
    if (services().store) services().store->SetInt("BonusPoint", bonus);
    if (rb) rb->SetConstraints(engine::physics::RigidBody::Constraints::FreezeAll);
    object().SetParent(&other);
    const engine::Vec3 bird = other.Position();
    const float dx = other.localScale().x == -1 ? kBirdHangLeftX : kBirdHangRightX;
    object().SetPosition(engine::Vec3{bird.x + dx, bird.y - kBirdHangDrop, 0});
    levelCleared = true;
    SaveWin();
    StartSequence(LevelClearedDelay());
  }
}

void Player::OnTriggerExit(engine::Object& other) {
  if (other.CompareTag("Platform")) Detach();
}

void Player::OnAncestorDestroying(engine::Object& /*ancestor*/) {
  // Back to the scene root where it stands: falling out and the borders take it from there.
  Detach();
}

void Player::Detach() {
  if (object().parent()) object().SetParent(nullptr);
}

void Player::SaveWin() {
  if (levelUpdated) return;
  levelUpdated = true;
  // The test level is practice: its win changes nothing saved.
  const engine::SceneControl* scenes = services().scenes;
  if (!save || (scenes && scenes->ActiveSceneName() == kTestLevel)) return;
  // One record with all of it, the next level, the running total with this level's points and
  // the score: a game killed after the win finds the whole win saved or none of it, never a level
  // advanced without its points (or points kept for a level that will be played again).
  save->levelNo = engine::SaturatedAdd(save->levelNo, 1);
  save->highScore = engine::SaturatedAdd(
      save->highScore, LevelTotal(ReadLevelCounts(services().store), CanvasManager::winnerBonus));
  save->score = CanvasManager::score;
  SaveData::SaveGame(*save);
}

}  // namespace game
