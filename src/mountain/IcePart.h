#pragma once
// An ice block that a monster brings to mend the floor: it slides along the ground by itself, and
// where the ground ends under its leading edge it paints one or two cells of the hole with a brick
// of the family it first stood on, then disappears. The climber's hammer breaks it for points.
//
// Facing: a horizontal scale of 1 slides toward -x, -1 toward +x.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/tiles/TileMap.h"
#include "presentation/SoundManager.h"

namespace game {

class IcePart : public engine::Behaviour {
  FP_KIND(IcePart)
 public:
  engine::TemplateRef icePartBreak;  // the break effect
  engine::Ref<SoundManager> sound;
  engine::Ref<engine::physics::BoxCollider> collider;  // its bounds place the probes
  bool checkTile = false;                              // the reference tile has been captured
  engine::Ref<engine::tiles::TileMap> map;             // the map of the ground first stood on
  engine::TileRef referenceTile;                       // the ground tile first stood on
  // Fill tiles by family, [0] grass, [1] dirt, [2] ice: for "BrickMap", "ConveyorLeftBrick" and
  // "ConveyorRightBrick".
  std::vector<engine::TileRef> tiles;
  std::vector<engine::TileRef> animatedTiles;
  std::vector<engine::TileRef> animatedTilesR;

  static constexpr float kSpeed = 0.15f;  // world units per second of game time
  static constexpr float kProbe = 0.02f;  // length of the downward probes
  static constexpr float kCell = 0.08f;
  static constexpr float kBreakLife = 0.35f;  // seconds the break effect stays
  static constexpr int32_t kPoints = 400;

  void Fields(engine::FieldVisitor& v) override {
    v("icePartBreak", icePartBreak);
    v("sound", sound);
    v("collider", collider);
    v("checkTile", checkTile);
    v("map", map);
    v("referenceTile", referenceTile);
    v("tiles", tiles);
    v("animatedTiles", animatedTiles);
    v("animatedTilesR", animatedTilesR);
  }

  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Object& other) override;

  // The family index of a tile name: 0 grass, 1 dirt (grass wins), -1 neither.
  static int GroundFamily(const std::string& tileName);
  static bool IsIce(const std::string& tileName);

 private:
  // The "Ground" layer's bit, looked up once at start.
  uint32_t groundMask_ = 0;
  bool Probe(engine::Vec2 from) const;
  void CaptureReference(const engine::Rect& b);
  // Paints `cells` cells of the hole that the leading edge, now at x = `lead`, has moved over.
  void Fill(int cells, float lead);
};

}  // namespace game
