// The bonus stage as the level's last floors leave it: its entrance just above the top row, its
// floors and summit above that, the summit in the camera's view at maxY, the bonus item known to
// the tally and the bonus bird's template without children of its own.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "Findings.h"
#include "creatures/BigBirdCreator.h"
#include "creatures/BonusFloorTransition.h"
#include "creatures/PickUpName.h"
#include "creatures/PickUps.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tiles/Grid.h"
#include "mountain/CaveGenerator.h"
#include "presentation/CameraMovement.h"

namespace leveltool {

namespace {

using game::CaveGenerator;

// Slack in world units for heights that should meet exactly.
constexpr float kTolerance = 0.02f;
// The climber's box: standing on the top row, it reaches this far up into the entrance.
constexpr float kClimberHeight = 0.16f;
// The summit must lie this far inside the view at maxY, so the bonus bird is seen whole.
constexpr float kSummitMargin = 0.1f;

// The floor count whose top row lies right under a height, if there is one.
int32_t FloorCountUnder(const engine::tiles::Grid& grid, float y) {
  // The tolerance lifts a height that lies on a row boundary, or a hair below it, into the row
  // above. One less is then the row right beneath.
  const int32_t row = grid.WorldToCell({0, y + kTolerance, 0}).y - 1;
  // Rounds to the nearest whole floor, so a height between two floors still gives a count. A low
  // height can give 0 or less, which the caller reads as no usable count.
  return static_cast<int32_t>(std::lround(static_cast<double>(row - CaveGenerator::kFirstRow) /
                                          CaveGenerator::kRowsPerFloor));
}

// The sprite names the tally can show for a bonus item (LevelEndScene's pickUpSprites).
std::vector<std::string> TallyPictures(const std::string& assets, bool* found) {
  // Walks the whole document with a stack of pointers into it, so the lists are found at any depth
  // and all their names are gathered. A list that is present but empty still sets found, and then
  // each pictured item is reported as unknown to the tally.
  std::vector<std::string> names;
  std::ifstream in(assets + "/scenes/LevelEndScene.json");
  *found = false;
  // With found left false, CheckItems skips the tally check instead of blaming the items.
  if (!in) return names;
  // Parsing without exceptions yields a discarded value for broken JSON. That is neither object
  // nor array, so the walk ends at once, with found still false.
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  std::vector<const nlohmann::json*> todo{&doc};
  while (!todo.empty()) {
    const nlohmann::json* j = todo.back();
    todo.pop_back();
    if (j->is_object()) {
      if (j->contains("pickUpSprites") && (*j)["pickUpSprites"].is_array()) {
        *found = true;
        for (const auto& s : (*j)["pickUpSprites"])
          if (s.is_string()) names.push_back(s.get<std::string>());
      }
      for (const auto& [key, value] : j->items()) todo.push_back(&value);
    } else if (j->is_array()) {
      for (const auto& value : *j) todo.push_back(&value);
    }
  }
  return names;
}

// Looks at each object in the world that has a PickUps, wherever it hangs. The checks are
// independent, so one item can get several findings.
void CheckItems(LevelView& v, Findings& f, float topRowTop) {
  engine::World& w = v.shop.world();
  bool tallyFound = false;
  const std::vector<std::string> pictures = TallyPictures(v.shop.assets(), &tallyFound);
  for (engine::Object* o : w.objects()) {
    const auto* item = o->Get<game::PickUps>();
    if (!item) continue;
    if (o->Position().y < topRowTop)
      f.Add(v.sceneFile, ObjectAt(o->Path()),
            "the bonus item lies at y " + Num(o->Position().y) + ", below the top row (y " +
                Num(topRowTop) + "), not in the bonus stage",
            "move it up into the bonus stage");
    const auto* sprite = o->Get<engine::render::SpriteRenderer>();
    const std::string name = sprite ? sprite->SpriteName() : "";
    // A missing renderer and a renderer without a sprite end up here alike. The remaining checks
    // for this item need the name, so it goes no further.
    if (name.empty()) {
      f.Add(v.sceneFile, ObjectAt(o->Path()), "the bonus item has no picture (SpriteRenderer)",
            "give it the sprite of its item");
      continue;
    }
    if (o->name() != name)
      f.Add(v.sceneFile, ObjectAt(o->Path()),
            "the bonus item is named \"" + o->name() + "\" but its picture is \"" + name +
                "\"; the tally is told both",
            "name the item's object \"" + name + "\"");
    // The parent is tested for null first because the other two conditions go through it. Being a
    // child is not enough: the item has to be child 0.
    const engine::Object* parent = o->parent();
    if (!parent || !parent->Get<game::PickUpName>() || parent->Child(0) != o)
      f.Add(v.sceneFile, ObjectAt(o->Path()),
            "the bonus item is not the first child of an object with a PickUpName",
            "put it first under the bonus stage's \"BonusItem\" (a PickUpName)");
    if (!tallyFound) continue;
    bool known = false;
    // A part of the picture's name is enough, so an item "Gem" is known by a picture "items/Gem",
    // and by "BigGem" as well.
    for (const std::string& p : pictures) known = known || p.find(name) != std::string::npos;
    if (!known)
      f.Add(v.sceneFile, ObjectAt(o->Path()),
            "the tally shows no picture for the bonus item \"" + name + "\"",
            "add its sprite to pickUpSprites in scenes/LevelEndScene.json");
  }
}

// Checks the template the summit refers to by name, not a bird in the scene. Findings about it
// therefore carry the template's file and no object path.
void CheckBigBird(LevelView& v, Findings& f, const engine::Object& summit) {
  const auto* creator = summit.Get<game::BigBirdCreator>();
  // Without a name there is no template to look up, so the check stops after this finding.
  if (!creator || !creator->bird) {
    f.Add(v.sceneFile, ObjectAt(summit.Path()), "the summit names no bonus bird (bird)",
          "set \"bird\": \"BigBird\"");
    return;
  }
  const nlohmann::json& t = v.shop.templates().Get(creator->bird.name);
  const std::string file = v.shop.templates().FileOf(creator->bird.name);
  // An empty list of children passes.
  if (t.contains("children") && !t["children"].empty())
    f.Add(file, "",
          "the bonus bird's template has children; any child counts as the caught climber",
          "remove its children");
  // A template without a tag reads as an empty string and is reported too.
  if (t.value("tag", std::string()) != "BigBird")
    f.Add(file, "", "the bonus bird is not tagged \"BigBird\", so touching it wins nothing",
          "set \"tag\": \"BigBird\"");
}

}  // namespace

// Measures the entrances, bonus floors, summits and items against one height, the top of the
// level's top row. That height comes from the builder's floorCount, so changing the count can
// bring up findings on objects nobody moved.
void CheckBonusStage(LevelView& v, Findings& f) {
  // Without a builder or a grid there is no top row to measure against.
  if (!v.builder || !v.grid) return;
  engine::World& w = v.shop.world();
  const engine::tiles::Grid& grid = *v.grid;
  // Floor rows are counted from 0, so the index floorCount is one past the last floor and gives
  // the row that closes the level.
  const int32_t topRow = CaveGenerator::FloorRow(v.builder->floorCount);
  const float topRowTop = RowTop(grid, topRow);
  const std::string topText =
      "the top row, " + RowText(topRow) + ", whose top is at y " + Num(topRowTop);

  const std::vector<engine::Object*> entrances = w.FindAllWithTag("BonusBorder");
  if (entrances.empty())
    f.Add(v.sceneFile, "",
          "holds no entrance to the bonus stage (a trigger tagged \"BonusBorder\")",
          "add the bonus stage of a level base");
  for (engine::Object* e : entrances) {
    const auto* box = e->Get<engine::physics::BoxCollider>();
    if (!box) continue;
    const engine::Rect b = box->Bounds();
    // The entrance's lower edge may lie from 0.02 below the row's top to 0.14 above it (0.16 less
    // the tolerance). For a top at y 5.00 that is 4.98 to 5.14; anything higher would barely touch
    // the climber's head or miss it.
    const bool below = b.MinY() < topRowTop - kTolerance;
    const bool above = b.MinY() > topRowTop + kClimberHeight - kTolerance;
    if (!below && !above) continue;
    // Offered as the other remedy: keep the bonus stage where it is and change the number of
    // floors. Below 1 only moving the stage is suggested.
    const int32_t fits = FloorCountUnder(grid, b.MinY());
    f.Add(v.sceneFile, ObjectAt(e->Path()),
          "with floorCount " + std::to_string(v.builder->floorCount) +
              " the bonus stage's entrance (y " + Num(b.MinY()) + " to " + Num(b.MaxY()) +
              ") lies " +
              (below ? "below " + topText + ": the floors run up through the bonus stage"
                     : "out of reach above " + topText + ": the climber never enters it"),
          fits < 1
              ? "move the bonus stage so its entrance starts at y " + Num(topRowTop)
              : "set floorCount to " + std::to_string(fits) +
                    " (its top row lies under the entrance) and rebuild, or move the bonus stage "
                    "so its entrance starts at y " +
                    Num(topRowTop));
  }

  // The floors are the children of the object with the BonusFloorTransition; the height of that
  // object itself is not tested.
  for (engine::Object* o : w.objects())
    if (o->Get<game::BonusFloorTransition>())
      for (const engine::Object* floor : o->children())
        if (floor->Position().y < topRowTop)
          f.Add(v.sceneFile, ObjectAt(floor->Path()),
                "the bonus floor at y " + Num(floor->Position().y) + " lies below " + topText,
                "move the bonus stage above the last floor");

  const engine::render::Camera* camera = engine::render::Camera::Main(w);
  // Follow is set only when there is a camera, so the test of follow further down covers the
  // camera as well.
  const auto* follow = camera ? camera->object().Get<game::CameraMovement>() : nullptr;
  for (engine::Object* o : w.objects()) {
    if (!o->Get<game::BigBirdCreator>()) continue;
    const float y = o->Position().y;
    if (y < topRowTop)
      f.Add(v.sceneFile, ObjectAt(o->Path()),
            "the summit lies at y " + Num(y) + ", below " + topText,
            "move it up into the bonus stage");
    if (follow) {
      // The orthographic size is half the view's height, so reach is how far the summit may be
      // from the view's centre. With size 1 and maxY 10, reach is 0.9: a summit at 10.95 is in
      // view but too near the edge, and the advice is a maxY between 10.05 and 11.85.
      const float reach = camera->orthographicSize - kSummitMargin;
      if (std::fabs(y - follow->maxY) > reach)
        f.Add(v.sceneFile, ObjectAt(camera->object().Path()),
              "CameraMovement.maxY is " + Num(follow->maxY) + ": the view at its highest (y " +
                  Num(follow->maxY - camera->orthographicSize) + " to " +
                  Num(follow->maxY + camera->orthographicSize) +
                  ") does not show the summit at y " + Num(y),
              "set maxY between " + Num(y - reach) + " and " + Num(y + reach));
    }
    // Runs whatever the findings on the summit's place, so one pass reports both.
    CheckBigBird(v, f, *o);
  }
  CheckItems(v, f, topRowTop);
}

}  // namespace leveltool
