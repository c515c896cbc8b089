#pragma once
// The solid (or trigger) shape of one tile map: a static body whose fixtures are the map's rows cut
// into horizontal runs of occupied cells, one box per run. A body sliding along a row meets one
// flat face, not a seam at every cell (a box per tile catches sliding corners on the seams).
//
// The whole map is one collider (Collider()), with one owner: contact events name the map, not a
// run, and a body resting on it keeps one pair while rows under it are rebuilt.
//
// Cell changes only mark their row; changed rows are rebuilt before the next step, before a query,
// or on Flush. A rebuild keeps the runs that did not change, so bodies resting elsewhere on the
// row are not disturbed; a body on a run that shrank or vanished is woken and falls at the next
// step. Created and destroyed through PhysicsWorld::CreateTileRows / DestroyTileRows.
#include <map>
#include <vector>

#include "engine/physics/Aabb.h"
#include "engine/physics/Ids.h"
#include "engine/physics/TileRowDef.h"

class b2Fixture;

namespace engine::physics {

class PhysicsWorld;

class TileRowCollider {
 public:
  ~TileRowCollider();
  TileRowCollider(const TileRowCollider&) = delete;
  TileRowCollider& operator=(const TileRowCollider&) = delete;

  // Replaces row y by the given occupied columns (any order, repeats allowed).
  void SetRow(int y, const std::vector<int>& occupiedX);
  void SetCell(int x, int y, bool occupied);
  bool Occupied(int x, int y) const;
  void Clear();
  // Rebuilds the changed rows now.
  void Flush();

  ColliderId Collider() const { return collider_; }
  BodyId Body() const { return body_; }
  const TileRowDef& Def() const { return def_; }
  // The cell's box in the world, game units.
  Aabb CellBounds(int x, int y) const;
  // The box around every occupied cell; an empty box at the origin when there is none.
  Aabb Bounds() const;
  // Boxes currently built (changed rows not yet rebuilt count as they were).
  int RunCount() const;

  // Other colliders (not this map) that overlap the box with a positive area, in id order: "is a
  // body in this cell" before a cell is filled again.
  std::vector<ColliderId> QueryOverlap(const Aabb& box, bool includeTriggers = false) const;
  std::vector<ColliderId> QueryCell(int x, int y, bool includeTriggers = false) const;

 private:
  friend class PhysicsWorld;
  TileRowCollider(PhysicsWorld& world, const TileRowDef& def);

  struct Run {
    int x0 = 0, x1 = 0;  // first and last occupied column
    b2Fixture* fixture = nullptr;
  };
  struct Row {
    std::vector<int> cells;  // sorted occupied columns
    std::vector<Run> runs;   // as built
    bool dirty = false;
  };

  void Rebuild(int y, Row& row);
  void DropFixtures();  // the collider was disabled
  void MarkAllDirty();  // the collider was enabled again

  PhysicsWorld& world_;
  TileRowDef def_;
  BodyId body_;
  ColliderId collider_;
  std::map<int, Row> rows_;  // ordered, so rebuilds run in the same order every time
  bool dirty_ = false;
};

}  // namespace engine::physics
