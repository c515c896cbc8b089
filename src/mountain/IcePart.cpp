#include "mountain/IcePart.h"

#include "engine/core/Kinds.h"
#include "engine/core/Object.h"
#include "engine/core/Saturate.h"
#include "engine/core/Services.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/tiles/TileSet.h"
#include "presentation/CanvasManager.h"

FP_REGISTER_KIND(game::IcePart)

namespace game {

namespace {

constexpr const char* kCountKey = "IcePartCount";
// The capture probe meets the ground tile on its top face, which the grid counts as the cell
// above; looking a little lower finds the tile's own cell.
constexpr float kIntoTile = 0.01f;
// How far past the leading edge, the way the block slides, the first cell to fill is looked up.
constexpr float kPastEdge = 0.01f;

bool Contains(const std::string& s, const char* part) {
  return s.find(part) != std::string::npos;
}

}  // namespace

int IcePart::GroundFamily(const std::string& tileName) {
  if (Contains(tileName, "Grass")) return 0;
  if (Contains(tileName, "Dirt")) return 1;
  return -1;
}

bool IcePart::IsIce(const std::string& tileName) {
  return Contains(tileName, "Ice");
}

void IcePart::Start() {
  collider = object().Get<engine::physics::BoxCollider>();
  sound = world().FindOfKind<SoundManager>();
  groundMask_ = engine::physics::LayerMaskOf(world(), {"Ground"});
}

bool IcePart::Probe(engine::Vec2 from) const {
  return engine::physics::Raycast(world(), from, {0, -1}, kProbe, groundMask_).has_value();
}

void IcePart::CaptureReference(const engine::Rect& b) {
  const auto hit =
      engine::physics::Raycast(world(), {b.Center().x, b.MinY()}, {0, -1}, kProbe, groundMask_);
  if (!hit || !hit->object) return;
  auto* hitMap = hit->object->Get<engine::tiles::TileMap>();
  if (!hitMap) return;
  map = hitMap;
  const engine::Int3 cell = hitMap->WorldToCell({hit->point.x, hit->point.y - kIntoTile, 0});
  const engine::tiles::Tile* tile = hitMap->GetTile(cell);
  referenceTile.path = tile ? tile->name : std::string();
  checkTile = true;
}

void IcePart::Update() {
  const float dt = services().time->deltaTime();
  const float s = object().localScale().x;
  object().Translate({-kSpeed * s * dt, 0, 0});
  if (!collider) return;
  const engine::Rect b = collider->Bounds();

  if (!checkTile) CaptureReference(b);

  const bool towardLeft = s == 1;
  const float lead = towardLeft ? b.MinX() : b.MaxX();
  const float ahead = towardLeft ? lead - kCell : lead + kCell;
  if (Probe({lead, b.MinY()}) || !map) return;
  const bool nextCellSolid = Probe({ahead, b.MinY()});
  Fill(nextCellSolid ? 1 : 2, lead);
}

void IcePart::Fill(int cells, float lead) {
  const std::string& mapName = map->object().name();
  const char* targetName = "BrickMap";
  const std::vector<engine::TileRef>* table = &tiles;
  if (Contains(mapName, "ConveyorLeft")) {
    targetName = "ConveyorLeftBrick";
    table = &animatedTiles;
  } else if (Contains(mapName, "ConveyorRight")) {
    targetName = "ConveyorRightBrick";
    table = &animatedTilesR;
  }
  engine::Object* targetObject = world().Find(targetName);
  engine::tiles::TileMap* target =
      targetObject ? targetObject->Get<engine::tiles::TileMap>() : nullptr;
  if (target) {
    const engine::Vec3 p = object().Position();
    const float s = object().localScale().x;
    // The first cell is the one the leading edge has just moved over, looked up a little past
    // the edge (which may lie on the hole's border itself). A long frame carries the edge up to
    // 0.05 into the hole before the probe sees it; one cell ahead of the block's position would
    // then land beyond a one-cell hole.
    const float first = lead - kPastEdge * s;
    std::vector<engine::Int3> holes{target->WorldToCell({first, p.y - kCell, 0})};
    if (cells == 2) holes.push_back(target->WorldToCell({first - kCell * s, p.y - kCell, 0}));
    auto paint = [&](size_t index) {
      if (index >= table->size()) return;
      for (const engine::Int3& c : holes) target->SetTile(c, (*table)[index]);
    };
    const std::string& name = referenceTile.path;
    const int family = GroundFamily(name);
    if (family >= 0) paint(static_cast<size_t>(family));
    // Ice is tested on its own and paints over whatever was just set.
    if (IsIce(name)) paint(2);
  }
  world().Destroy(object());
}

void IcePart::OnTriggerEnter(engine::Object& other) {
  if (!other.CompareTag("Hammer")) return;
  if (sound) sound->HitEnemyPlay();
  engine::KeyValueStore* store = services().store;
  if (store) store->SetInt(kCountKey, engine::SaturatedAdd(store->GetInt(kCountKey), 1));
  CanvasManager::score = engine::SaturatedAdd(CanvasManager::score, kPoints);
  world().Destroy(object());
  if (icePartBreak) {
    if (engine::Object* effect = world().Instantiate(icePartBreak.name, object().Position(), 0))
      world().Destroy(*effect, kBreakLife);
  }
}

}  // namespace game
