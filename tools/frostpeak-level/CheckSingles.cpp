// The behaviours a level scene holds exactly one of, found by their kind, and where the icicle
// spawner and the camera's follower must sit.
#include "Findings.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/tiles/TileMap.h"
#include "mountain/BrickCreator.h"
#include "player/Player.h"
#include "presentation/CameraMovement.h"

namespace leveltool {

namespace {

// The kind must match the text a component's Kind() returns, since that is how holders are found;
// role and place serve only the wording of the finding and its fix.
struct Single {
  const char* kind;
  const char* role;
  const char* place;  // what to add where, when it is missing
};

// CheckSingles walks this table, so another behaviour that must occur exactly once needs only a
// new entry here.
const Single kSingles[] = {
    {"CaveGenerator", "level builder",
     "an object \"Caves\" with a CaveGenerator (see a level base)"},
    {"Player", "climber", "the climber \"Climber\" (see a level base)"},
    {"PlayerMirror", "climber's mirror image", "a PlayerMirror on the climber's object"},
    {"SoundManager", "sound manager", "the object \"SoundManager\" of a level base"},
    {"CanvasManager", "HUD", "the HUD: {\"template\": \"LevelHud\"}"},
    {"SaveManager", "progress holder", "an object with a SaveManager"},
    {"Timer", "bonus countdown", "the object \"Timer\" of a level base"},
    {"BrickCreator", "icicle spawner",
     "a BrickCreator on the brick map \"Grid/BrickMap\": {\"kind\": \"BrickCreator\", \"ice\": "
     "\"Icicle\"}"},
};

// An object is listed once for each matching component, so two of the same kind on one object
// count as two holders and its path appears twice. Taking the kind as std::string makes the
// comparison one of text, not of pointers.
std::vector<engine::Object*> Holders(engine::World& w, const std::string& kind) {
  std::vector<engine::Object*> found;
  for (engine::Object* o : w.objects())
    for (const auto& c : o->components())
      if (kind == c->Kind()) found.push_back(o);
  return found;
}

}  // namespace

void CheckSingles(LevelView& v, Findings& f) {
  engine::World& w = v.shop.world();
  for (const Single& s : kSingles) {
    const std::vector<engine::Object*> holders = Holders(w, s.kind);
    if (holders.empty()) {
      f.Add(v.sceneFile, "", std::string("holds no ") + s.kind + " (the " + s.role + ")",
            std::string("a level scene needs exactly one: add ") + s.place);
    } else if (holders.size() > 1) {
      std::string names;
      // The separator carries the opening quote of the next path, so two holders A and B read "A",
      // "B".
      for (engine::Object* o : holders) names += (names.empty() ? "\"" : ", \"") + o->Path() + "\"";
      f.Add(v.sceneFile, "",
            "holds " + std::to_string(holders.size()) + " " + s.kind + " (the " + s.role +
                "): " + names,
            "a level scene needs exactly one: keep one of them");
    }
  }

  // With several spawners each one is checked for its place and its icicle. With none the loop
  // does nothing, as the table above has already reported the lack.
  for (engine::Object* o : Holders(w, "BrickCreator")) {
    const auto* spawner = o->Get<game::BrickCreator>();
    // Both conditions are needed: an object with the right name but no TileMap is reported, and so
    // is a tile map with another name.
    if (o->name() != "BrickMap" || !o->Get<engine::tiles::TileMap>())
      f.Add(v.sceneFile, ObjectAt(o->Path()),
            "the icicle spawner is not on the brick map, so it hangs no icicles",
            "move the BrickCreator to the tile map \"Grid/BrickMap\"");
    // Holders matches by kind text while Get looks up by type, so the pointer is tested before its
    // field is read.
    if (spawner && !spawner->ice)
      f.Add(v.sceneFile, ObjectAt(o->Path()), "the icicle spawner names no icicle (ice)",
            "set \"ice\": \"Icicle\"");
  }

  // This part stays last because it returns early: without a main camera there is no follower to
  // look at, and a check placed after it would be skipped.
  const engine::render::Camera* camera = engine::render::Camera::Main(w);
  if (!camera) {
    f.Add(v.sceneFile, "", "holds no main camera", "add the \"Main Camera\" of a level base");
    return;
  }
  const auto* follow = camera->object().Get<game::CameraMovement>();
  if (!follow) {
    f.Add(v.sceneFile, ObjectAt(camera->object().Path()),
          "the main camera has no CameraMovement, so the view never rises",
          "add {\"kind\": \"CameraMovement\", \"target\": \"Climber\", \"maxY\": ...}");
  } else if (!follow->target || !follow->target->Get<game::Player>()) {
    f.Add(v.sceneFile, ObjectAt(camera->object().Path()),
          "CameraMovement.target is not the climber, so the view never rises",
          "set \"target\" to the climber's object (\"Climber\")");
  }
}

}  // namespace leveltool
