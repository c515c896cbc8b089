// The creatures where they start: walkers (the climber, monsters) resting on a painted row inside
// the play field, and route birds whose routes have their control points, join up and stay in the
// level.
#include <cmath>
#include <optional>

#include "Findings.h"
#include "creatures/BezierRoute.h"
#include "creatures/Bird.h"
#include "creatures/MonsterController.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/tiles/Grid.h"
#include "engine/tiles/TileMap.h"
#include "mountain/CaveGenerator.h"
#include "player/Player.h"

namespace leveltool {

namespace {

using game::CaveGenerator;

// The side borders frame the play field (CameraBorder places them here).
constexpr float kFieldLeft = -1.776666f, kFieldRight = 1.776667f;
// Far wider than kRestGap, so a walker placed as advised passes, and so does one that touches or
// slightly overlaps its row.
constexpr float kRestTolerance = 0.02f;
// A walker is placed this far above the row it stands on, so it settles without a bounce.
constexpr float kRestGap = 0.0015f;
// How far below its feet a walker's ground is looked for: a little more than a floor.
constexpr int32_t kGroundSearchRows = CaveGenerator::kRowsPerFloor + 2;
// The largest gap between two routes on either axis, in world units.
constexpr float kRouteJoin = 0.01f;

// The lower edge and the sides of one box, in world coordinates.
struct Feet {
  float bottom, minX, maxX;
};

// The lowest solid box of the object and its children: what it stands on the ground with.
std::optional<Feet> FeetOf(const engine::Object& o) {
  // Stays empty when the object and everything below it hold no solid box, which CheckWalker
  // reports. Triggers are passed over because they carry no weight.
  std::optional<Feet> feet;
  std::vector<const engine::Object*> todo{&o};
  while (!todo.empty()) {
    const engine::Object* p = todo.back();
    todo.pop_back();
    for (const auto& c : p->components()) {
      const auto* box = dynamic_cast<const engine::physics::BoxCollider*>(c.get());
      if (!box || box->isTrigger) continue;
      const engine::Rect r = box->Bounds();
      // The whole record is replaced, so the width is that of the lowest box alone. A wider box
      // higher up doesn't widen the search for ground.
      if (!feet || r.MinY() < feet->bottom) feet = Feet{r.MinY(), r.MinX(), r.MaxX()};
    }
    for (const engine::Object* child : p->children()) todo.push_back(child);
  }
  return feet;
}

// Gives a prefix for RowText with its trailing space, or nothing when the row belongs to no floor.
// Floors count from 0 in the code and from 1 in the text: index 2 reads "floor 3's ".
std::string FloorOfRow(const LevelView& v, int32_t row) {
  if (!v.builder) return "";
  for (int32_t i = 0; i < v.builder->floorCount; ++i)
    if (CaveGenerator::FloorRow(i) == row) return "floor " + std::to_string(i + 1) + "'s ";
  return "";
}

// The first painted row at or below the feet, under any column the feet cover.
std::optional<int32_t> GroundRow(const engine::tiles::Grid& grid, const Feet& feet) {
  const float cell = grid.cellSize;
  // Starts half a cell above the feet. Feet resting on a row's top are right on a boundary, where
  // rounding could go either way; from here the row they stand on is found even when they have
  // sunk into it a little.
  const int32_t from = grid.WorldToCell({0, feet.bottom + cell * 0.5f, 0}).y;
  // The sides are drawn in slightly so that an edge right on a column boundary doesn't take in the
  // neighbour. With cells of 0.16 from x 0, a box from 0.16 to 0.32 covers one column, not two.
  const int32_t left = grid.WorldToCell({feet.minX + 0.001f, 0, 0}).x;
  const int32_t right = grid.WorldToCell({feet.maxX - 0.001f, 0, 0}).x;
  // Goes downwards and stops at the first hit, so the highest row wins, whichever solid map it is
  // in.
  for (int32_t row = from; row > from - kGroundSearchRows; --row)
    for (const engine::tiles::TileMap* map : TileMapsOf(grid)) {
      if (!map->solid) continue;
      for (int32_t x = left; x <= right; ++x)
        if (map->HasTile({x, row, 0})) return row;
    }
  return std::nullopt;
}

// The word in what only serves the findings; climber and monsters are held to the same rules. A
// wrong x doesn't end the check, but a missing box does, since all that follows is measured from
// the feet.
void CheckWalker(LevelView& v, Findings& f, const engine::Object& o, const char* what) {
  const std::string where = ObjectAt(o.Path());
  const engine::Vec3 p = o.Position();
  if (!(p.x > kFieldLeft && p.x < kFieldRight))
    f.Add(v.sceneFile, where,
          std::string("the ") + what + " stands at x " + Num(p.x) + ", outside the play field (x " +
              Num(kFieldLeft) + " to " + Num(kFieldRight) + ")",
          "move it between the side borders");
  const std::optional<Feet> feet = FeetOf(o);
  if (!feet) {
    f.Add(v.sceneFile, where, std::string("the ") + what + " has no solid box to stand on",
          "give it (or its feet) a BoxCollider that is no trigger");
    return;
  }
  if (!v.grid) return;
  // How far the object's position is above its feet. Findings use it to turn a row's top into the
  // y to enter for the object.
  const float lift = p.y - feet->bottom;
  const std::optional<int32_t> row = GroundRow(*v.grid, *feet);
  if (!row) {
    f.Add(v.sceneFile, where,
          std::string("the ") + what + " at y " + Num(p.y) + " has no ground within " +
              std::to_string(kGroundSearchRows) + " rows below it: it falls at the start",
          "place it on a floor: at a floor's top + " + Num(lift + kRestGap) +
              " (floor i's top is at y 0.48 i - 0.64 + the grid's origin)");
    return;
  }
  const float top = RowTop(*v.grid, *row);
  // Above 0 the walker hangs over the row, below 0 it is sunk into it. At y 1.00 with feet at 0.90
  // the lift is 0.10; over a row whose top is 0.84 the gap is 0.06, more than 0.02, and the advice
  // is y 0.84 + 0.10 + 0.0015 = 0.9415.
  const float gap = feet->bottom - top;
  if (std::fabs(gap) <= kRestTolerance) return;
  const std::string rowText = FloorOfRow(v, *row) + RowText(*row);
  f.Add(v.sceneFile, where,
        std::string("the ") + what + " does not rest on the ground: its feet are " +
            Num(std::fabs(gap)) + (gap > 0 ? " above " : " inside ") + rowText + " (top at y " +
            Num(top) + ")",
        "place it at y " + Num(top + lift + kRestGap) + " (the row's top + " +
            Num(lift + kRestGap) + ")");
}

// Checks each route by itself first and then how the routes join. A faulty route is reported and
// passed over, so the others are still looked at.
void CheckBird(LevelView& v, Findings& f, const engine::Object& o, const game::Bird& bird) {
  const std::string where = ObjectAt(o.Path());
  if (!(bird.speed > 0))
    f.Add(v.sceneFile, where, "the bird's speed is " + Num(bird.speed) + ": it never leaves p0",
          "give it a speed (routes per second: 0.3 flies a route in 3.3 s)");
  if (bird.routes.empty()) {
    f.Add(v.sceneFile, where, "the bird has no routes", "list its route objects in \"routes\"");
    return;
  }
  // Filled only for routes that have their four points. If one is left out, positions in this list
  // no longer match those in bird.routes, and the join check is skipped.
  std::vector<std::pair<engine::Vec2, engine::Vec2>> ends;  // p0 and p3 of each whole route
  for (size_t k = 0; k < bird.routes.size(); ++k) {
    const engine::Object* route = bird.routes[k].get();
    const std::string entry = "routes[" + std::to_string(k) + "]";
    if (!route) {
      f.Add(v.sceneFile, where, entry + " names no route", "name a route object there");
      continue;
    }
    // Has to come before any use of Child(0) to Child(3) below.
    if (route->ChildCount() < 4) {
      f.Add(v.sceneFile, ObjectAt(route->Path()),
            "the route has " + std::to_string(route->ChildCount()) +
                " control points; the bird flies only routes with four (its children p0 to p3)",
            "give it four children: p0, p1, p2, p3");
      continue;
    }
    if (const auto* drawn = route->Get<game::BezierRoute>()) {
      // A list shorter than four makes same false at once, which also keeps the loop from indexing
      // past its end. Objects are compared, not places: another object at the same spot doesn't
      // count as the same point.
      bool same = drawn->controlPoints.size() >= 4;
      for (size_t i = 0; same && i < 4; ++i)
        same = drawn->controlPoints[i].get() == route->Child(i);
      if (!same)
        f.Add(v.sceneFile, ObjectAt(route->Path()),
              "the curve drawn for the author (controlPoints) is not the one flown (the first four "
              "children)",
              "list its first four children, in order, as controlPoints");
    }
    for (size_t i = 0; i < 4; ++i) {
      const engine::Object* point = route->Child(i);
      const engine::Vec3 p = point->Position();
      // Points right on a border are allowed, unlike for walkers. Without a known reach of the
      // level only x is tested.
      const bool inside = p.x >= kFieldLeft && p.x <= kFieldRight &&
                          (!v.reach || (p.y >= v.reach->bottom && p.y <= v.reach->top));
      if (!inside)
        f.Add(v.sceneFile, ObjectAt(point->Path()),
              "the control point (" + Num(p.x) + ", " + Num(p.y) + ") lies outside the play field",
              "move it inside the side borders and the level's height");
    }
    ends.push_back({route->Child(0)->Position().xy(), route->Child(3)->Position().xy()});
  }
  // The next route starts where this one ended, or the bird jumps between them.
  if (ends.size() != bird.routes.size()) return;
  // The last route is compared with the first, as the bird flies them round and round. With three
  // routes, k = 2 gives next = 0; a single route is compared with itself and so has to end where
  // it begins.
  for (size_t k = 0; k < ends.size(); ++k) {
    const size_t next = (k + 1) % ends.size();
    const engine::Vec2 a = ends[k].second, b = ends[next].first;
    if (std::fabs(a.x - b.x) > kRouteJoin || std::fabs(a.y - b.y) > kRouteJoin)
      f.Add(v.sceneFile, where,
            "routes[" + std::to_string(k) + "] ends at (" + Num(a.x) + ", " + Num(a.y) +
                ") but routes[" + std::to_string(next) + "] starts at (" + Num(b.x) + ", " +
                Num(b.y) + "): the bird jumps between them",
            "start each route at the end of the one before (the last one leads back to the first)");
  }
}

}  // namespace

// The tests are separate, not alternatives, so an object with several of these components is
// checked as each of them.
void CheckCreatures(LevelView& v, Findings& f) {
  for (engine::Object* o : v.shop.world().objects()) {
    if (o->Get<game::Player>()) CheckWalker(v, f, *o, "climber");
    if (o->Get<game::MonsterController>()) CheckWalker(v, f, *o, "monster");
    if (const auto* bird = o->Get<game::Bird>()) CheckBird(v, f, *o, *bird);
  }
}

}  // namespace leveltool
