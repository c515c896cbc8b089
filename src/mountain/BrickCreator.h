#pragma once
// The icicle spawner on the brick map: keeps a list of bricks above the climber and inside the
// view, and hangs one icicle at a time under a random one of them, with a pause after each.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/tiles/GridGeometry.h"
#include "engine/tiles/TileMap.h"
#include "player/PlayerMirror.h"

namespace game {

class BrickCreator : public engine::Behaviour {
  FP_KIND(BrickCreator)
 public:
  engine::Ref<engine::tiles::TileMap> brickMap;
  // Candidate bricks, in the order they were found; each cell at most once.
  std::vector<engine::Int3> tilePoses;
  // Only its object's position is read: where the climber is.
  engine::Ref<PlayerMirror> player;
  engine::TemplateRef ice;  // an object with a FallinIcePart
  // No new icicle may be made: warming up, an icicle exists, or the pause after it runs.
  bool isCreated = false;
  engine::Ref<engine::render::Camera> cam;
  engine::Vec3 targetPos;          // centre of the cell chosen for the last icicle
  engine::Vec3 targetPosAdjusted;  // where the last icicle was made
  engine::ObjectHandle obj;        // the icicle; empty once it is gone
  // From an icicle's creation until its pause is started.
  bool restartCycle = false;

  static constexpr float kWarmUp = 1.5f;  // seconds of game time before the first icicle
  static constexpr int32_t kPauseMin = 1, kPauseMax = 5;  // whole seconds after an icicle
  static constexpr float kHangBelow = 0.04f;  // from the target cell's centre down to the icicle

  void Fields(engine::FieldVisitor& v) override {
    v("brickMap", brickMap);
    v("tilePoses", tilePoses);
    v("player", player);
    v("ice", ice);
    v("isCreated", isCreated);
    v("cam", cam);
    v("targetPos", targetPos);
    v("targetPosAdjusted", targetPosAdjusted);
    v("obj", obj);
    v("restartCycle", restartCycle);
  }

  void Start() override;
  void Update() override;

  engine::Task WarmUp();
  engine::Task Pause();

 private:
  bool Listed(const engine::Int3& cell) const;
  void CollectCandidates(const engine::tiles::GridGeometry& grid, float climberY, float top);
  void PruneCandidates(const engine::tiles::GridGeometry& grid, float climberY, float bottom);
  void Spawn();

  // What the scans saw last, so that a frame where nothing they depend on changed skips them.
  // The used rows of the brick map, bottom first, as of the layer's version `rowsVersion_`.
  std::vector<int32_t> rowYs_;
  uint64_t rowsVersion_ = 0;
  // The rows (indices into rowYs_) between the climber and the view's top at the last collection,
  // and the layer's version then; `dropped_`: a candidate left the list since.
  std::vector<size_t> band_, nextBand_;
  uint64_t bandVersion_ = 0;
  bool dropped_ = false;
  // The layer's version at which every candidate was seen to hold its brick (0: not known).
  uint64_t heldVersion_ = 0;
  // The lowest and highest rows among the first `rowsCounted_` candidates.
  int32_t lowRow_ = 0, highRow_ = 0;
  size_t rowsCounted_ = 0;
};

}  // namespace game
