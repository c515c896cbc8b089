// The level builder's work as stored: its configuration, the floors named 1 to floorCount in
// their places with their signs and passages, the bonus walls last, and each floor's row painted.
#include <cmath>
#include <map>

#include "Findings.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tiles/Grid.h"
#include "engine/tiles/TileMap.h"
#include "mountain/CaveGenerator.h"
#include "mountain/CaveNumber.h"
#include "presentation/CameraMovement.h"

namespace leveltool {

namespace {

using game::CaveGenerator;

// Stored decimals and computed heights can differ by rounding, so places are compared within
// 0.0001 units rather than exactly: a floor off by 0.00005 passes, one off by 0.001 is reported.
constexpr float kPlaceTolerance = 1e-4f;
const char* const kRebuild = "rebuild the level from its sources (generate-caves places floors)";

// Only x and y are compared, so a different z gives no finding. A NaN coordinate makes the
// comparison false and therefore counts as misplaced.
bool At(const engine::Object& o, float x, float y) {
  const engine::Vec3 p = o.Position();
  return std::fabs(p.x - x) < kPlaceTolerance && std::fabs(p.y - y) < kPlaceTolerance;
}

std::string Place(const engine::Object& o) {
  const engine::Vec3 p = o.Position();
  return "(" + Num(p.x) + ", " + Num(p.y) + ")";
}

bool HasTaggedChild(const engine::Object& o, const char* tag) {
  for (const engine::Object* c : o.children())
    if (c->CompareTag(tag)) return true;
  return false;
}

// The sign's four digit masks are its first four children.
bool SignIsWhole(const engine::Object& floor) {
  // The child count is tested before the loop indexes children 0 to 3, so a sign with fewer
  // children is turned down without asking for a child it lacks.
  if (!floor.Get<game::CaveNumber>() || floor.ChildCount() < 4) return false;
  for (size_t i = 0; i < 4; ++i)
    if (!floor.Child(i)->Get<engine::render::SpriteMask>()) return false;
  return true;
}

bool HasTrigger(const engine::Object& o) {
  const auto* box = o.Get<engine::physics::BoxCollider>();
  return box && box->isTrigger;
}

// What a floor needs of its template: the trigger tagged "Cave" that names the climber's floor,
// the sign and the two side passages.
void CheckFloorParts(LevelView& v, Findings& f, const engine::Object& floor) {
  const std::string where = ObjectAt(floor.Path());
  const std::string from = "its template \"" + floor.sourceTemplate() + "\" needs ";
  // Either fault alone breaks the count of floors, so the wrong tag and the missing trigger share
  // one finding. A collider that is present but solid fails as well.
  if (!floor.CompareTag("Cave") || !HasTrigger(floor))
    f.Add(v.sceneFile, where, "the floor is no trigger tagged \"Cave\", so it counts for no floor",
          from + "the tag \"Cave\" and a trigger BoxCollider (see FloorGrass)");
  if (!SignIsWhole(floor))
    f.Add(v.sceneFile, where, "the floor has no whole sign (a CaveNumber and four mask children)",
          from + "a CaveNumber whose first four children have a SpriteMask (see FloorGrass)");
  if (!HasTaggedChild(floor, "PassageLeft") || !HasTaggedChild(floor, "PassageRight"))
    f.Add(v.sceneFile, where,
          "the floor lacks a side passage (children tagged \"PassageLeft\" and \"PassageRight\")",
          from + "both passages (see FloorGrass)");
}

// One tile in one of the grid's maps is enough, with both end columns of the band included. This
// tells an untouched row from a painted one; it does not prove that the row has no gaps.
bool RowPainted(const engine::tiles::Grid& grid, int32_t row) {
  for (const engine::tiles::TileMap* map : TileMapsOf(grid))
    for (int32_t x = CaveGenerator::kBrickFirst; x <= CaveGenerator::kBrickLast; ++x)
      if (map->HasTile({x, row, 0})) return true;
  return false;
}

// One line for each run of consecutive floors (a level whose tiles were never painted would
// otherwise give a line a floor).
void ReportRuns(LevelView& v, Findings& f, const std::vector<int32_t>& floors,
                const std::string& what, const std::string& fix) {
  // The list must be ascending and free of duplicates, as the loop in CheckFloors fills it.
  // Indices {0, 1, 2, 5} give two lines: b advances to the 2, which reads "floors 1 to 3", then a
  // moves on to the 5, which reads "floor 6". An empty list gives no line.
  for (size_t a = 0; a < floors.size();) {
    size_t b = a;
    while (b + 1 < floors.size() && floors[b + 1] == floors[b] + 1) ++b;
    const int32_t first = floors[a], last = floors[b];
    const std::string where =
        a == b ? "floor " + std::to_string(first + 1) + " on " +
                     RowText(CaveGenerator::FloorRow(first))
               : "floors " + std::to_string(first + 1) + " to " + std::to_string(last + 1) +
                     " on rows " + std::to_string(CaveGenerator::FloorRow(first)) + " to " +
                     std::to_string(CaveGenerator::FloorRow(last)) + " (every sixth)";
    f.Add(v.sceneFile, where, what, fix);
    a = b + 1;
  }
}

}  // namespace

void CheckFloors(LevelView& v, Findings& f) {
  // With no builder, or several, there is no single configuration to hold the floors against.
  // CheckSingles reports that case by itself.
  if (!v.builder) return;
  CaveGenerator& g = *v.builder;
  const engine::Object& caves = g.object();
  const std::string here = ObjectAt(caves.Path());
  const int32_t count = g.floorCount;
  // A count below 1 does not end the check: the floor loop runs zero times, and stored children
  // with floor names are then reported as beyond the count.
  if (count < 1)
    f.Add(v.sceneFile, here,
          "floorCount is " + std::to_string(count) + ": with no floor the climber falls at once",
          "give the level its floors: --floor-count N, then " + std::string(kRebuild));
  // An empty text means the configuration is valid. It is kept because the template comparison in
  // the loop may only index caveTypes and caves when it is empty.
  const std::string config = g.Validate();
  if (!config.empty())
    f.Add(v.sceneFile, here, config, "mend the builder's fields, then " + std::string(kRebuild));

  // Grouping by name finds missing and doubled floors with one lookup each. Children that are not
  // floors land here too, so the later pass over the map filters them with IsFloorName.
  std::map<std::string, std::vector<const engine::Object*>> byName;
  for (const engine::Object* c : caves.children()) byName[c->name()].push_back(c);
  // Cleared when a floor is missing or doubled. The test of the child before the walls is then
  // skipped, since it could only repeat a problem already reported.
  bool floorsWhole = true;
  bool signsAgree = true;
  // These hold indices from 0, while names and messages count from 1; ReportRuns adds the one.
  std::vector<int32_t> missing, unpainted, unseen;
  // Outside the bonus stage the camera stops at its ceiling: a floor above what it shows there is
  // climbed blind.
  const float seenOutsideBonus = v.reach ? game::CameraMovement::kCeiling + v.reach->halfHeight : 0;
  const game::CaveNumber* firstSign = nullptr;
  for (int32_t i = 0; i < count; ++i) {
    const std::string name = std::to_string(i + 1);
    const auto it = byName.find(name);
    // Judged before the lookup by name, so a floor that is missing is still reported as out of
    // sight. Without a camera the limit is a meaningless 0, which is why v.reach is tested here
    // again.
    if (v.grid && v.reach && RowTop(*v.grid, CaveGenerator::FloorRow(i)) > seenOutsideBonus)
      unseen.push_back(i);
    if (it == byName.end()) {
      floorsWhole = false;
      missing.push_back(i);
      continue;
    }
    // The remaining checks look at the first of the doubled floors only, as the fix for doubles is
    // a rebuild of them all.
    if (it->second.size() > 1) {
      floorsWhole = false;
      f.Add(v.sceneFile, ObjectAt(caves.Path() + "/" + name),
            "there are " + std::to_string(it->second.size()) + " floors named " + name +
                ": the floors were generated more than once and overlap",
            kRebuild);
    }
    const engine::Object& floor = *it->second.front();
    const float y = CaveGenerator::FloorHeight(i);
    if (!At(floor, 0, y))
      f.Add(v.sceneFile, ObjectAt(floor.Path()),
            "floor " + name + " stands at " + Place(floor) + ", not at (0, " + Num(y) +
                ") above row " + std::to_string(CaveGenerator::FloorRow(i)),
            kRebuild);
    // Both subscripts are unchecked, and a negative type cast to size_t would become a huge index,
    // so the lookup runs only when Validate had no objection.
    if (config.empty()) {
      const std::string& want =
          g.caves[static_cast<size_t>(g.caveTypes[static_cast<size_t>(i)])].name;
      if (floor.sourceTemplate() != want)
        f.Add(v.sceneFile, ObjectAt(floor.Path()),
              "floor " + name + " is a copy of \"" + floor.sourceTemplate() + "\", but caveTypes[" +
                  std::to_string(i) + "] names \"" + want + "\"",
              kRebuild);
    }
    CheckFloorParts(v, f, floor);
    // Each sign is compared with the first one found, which is enough to show whether all agree.
    // Floors without a sign are passed over here, because CheckFloorParts has reported them.
    if (const auto* sign = floor.Get<game::CaveNumber>()) {
      if (!firstSign) firstSign = sign;
      signsAgree = signsAgree && sign->forceEnable == firstSign->forceEnable;
    }
    if (v.grid && !RowPainted(*v.grid, CaveGenerator::FloorRow(i))) unpainted.push_back(i);
  }
  // The three lists are reported after the loop, when they are complete; reporting inside it would
  // split every run into single floors.
  ReportRuns(v, f, missing, "missing: no child of \"" + caves.Path() + "\" bears its number",
             kRebuild);
  ReportRuns(v, f, unpainted,
             "the floor's row has no tile in the brick band, so there is no ground to stand on",
             "paint the rows: frostpeak-level " + v.sceneFile + " paint-tiles");
  ReportRuns(v, f, unseen,
             "the floor's row lies above y " + Num(seenOutsideBonus) +
                 ", the most the camera shows outside the bonus stage (it stops at " +
                 Num(game::CameraMovement::kCeiling) + "), so it is climbed out of sight",
             "use fewer floors (9 at most with the usual camera)");
  // Catches what the loop over 1 to count cannot see: with 9 floors, a child named "10" or "0" is
  // reported. Cutting the name to nine characters keeps std::stoll from throwing out_of_range on a
  // very long run of digits.
  for (const auto& [name, objects] : byName)
    if (CaveGenerator::IsFloorName(name) &&
        (std::stoll(name.substr(0, 9)) > count || std::stoll(name.substr(0, 9)) == 0))
      f.Add(v.sceneFile, ObjectAt(objects.front()->Path()),
            "a floor named " + name + " beyond the level's " + std::to_string(count) + " floors",
            "remove it, or set floorCount and " + std::string(kRebuild));
  // The disagreement belongs to no single floor, so it is reported once, on the builder.
  if (!signsAgree)
    f.Add(
        v.sceneFile, here,
        "the floors' signs disagree on forceEnable; each sets the top floor's trigger, so the last "
        "one to start wins",
        "give every floor template's CaveNumber the same forceEnable");

  // The walls come last: every sign switches the trigger of the builder's third-last child, which
  // must be the top floor.
  const size_t n = caves.ChildCount();
  // The size is unsigned, so n - 2 would wrap round to a huge index with fewer than two children.
  // The guards give null instead, and the next test treats null as a missing wall.
  const engine::Object* left = n >= 2 ? caves.Child(n - 2) : nullptr;
  const engine::Object* right = n >= 1 ? caves.Child(n - 1) : nullptr;
  const float wallY = CaveGenerator::WallHeight(count);
  // The order counts as well as the presence: the left wall must be second-last and the right one
  // last, so swapped walls are reported too.
  if (!left || left->sourceTemplate() != g.bonusWallL.name || !right ||
      right->sourceTemplate() != g.bonusWallR.name) {
    f.Add(v.sceneFile, here,
          "the builder's last two children are not the bonus walls (copies of \"" +
              g.bonusWallL.name + "\" and \"" + g.bonusWallR.name + "\")",
          kRebuild);
  } else {
    // Reached only when both walls exist, so both can be dereferenced. Their height follows from
    // floorCount, so walls left from a level with another number of floors show up here.
    if (!At(*left, -0.92f, wallY) || !At(*right, 0.92f, wallY))
      f.Add(v.sceneFile, here,
            "the bonus walls stand at " + Place(*left) + " and " + Place(*right) +
                ", not at (-0.92, " + Num(wallY) + ") and (0.92, " + Num(wallY) + ")",
            kRebuild);
    // With 9 floors and two walls as the only children, n is 11: the walls are children 9 and 10,
    // and child 8 must be named "9".
    const engine::Object* top = n >= 3 ? caves.Child(n - 3) : nullptr;
    if (floorsWhole && count > 0 && (!top || top->name() != std::to_string(count)))
      f.Add(v.sceneFile, here,
            "the child before the bonus walls is not the top floor " + std::to_string(count) +
                ", so the signs switch the wrong trigger",
            kRebuild);
  }
}

}  // namespace leveltool
