/*
 * Lays a level's JSON settings over a copy of the shared scene and returns the result.
 * Overlay::Run first changes what the scene already holds, then gathers the new monsters, birds
 * and other objects in one list and puts them in together at the end. The order matters: the cave
 * types set the floor count that monsters are checked against, and field settings reach only
 * objects of the shared scene. Faults found by the checks are thrown as SourceError, so the caller
 * gets a whole scene or none.
 */
#include "LevelSource.h"

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

namespace levelscene {

namespace {

// Floor f (from 1) stands on cell row 6 (f - 1) - 9, whose top edge is 0.48 (f - 1) - 0.64. A
// monster's object rests 0.0815 above it: half its feet, and the physics' skin.
constexpr double kFloorSpacing = 0.48;
constexpr double kFirstFloorTop = -0.64;
constexpr double kMonsterRest = 0.0815;

// A key outside this set stops the run, so a misspelt setting is reported instead of being passed
// over. "comment" is accepted but its text is not used.
const std::set<std::string> kSourceKeys = {"comment", "caveTypes", "bonusItem", "monsters",
                                           "birds",   "set",       "objects"};
// Within "set", these keys are written on the object itself; other keys are taken as the kind of
// one of its components.
const std::set<std::string> kPlacementKeys = {"name",  "tag",      "layer",   "active",
                                              "scale", "rotation", "position"};

// A figure worked out here, kept to the tenth of a thousandth as an author would type it.
double Typed(double v) {
  // Removes the binary remainder of sums, so that 0.40150000000000002 is written as 0.4015.
  return std::round(v * 10000.0) / 10000.0;
}

// Works on its own copy of the base but keeps a reference to the inputs, which must outlive it.
// One object serves one Run, as the changed scene and the names taken stay in it.
class Overlay {
 public:
  Overlay(const Inputs& in) : in_(in), scene_(in.base) {}

  Json Run() {
    const Json& src = in_.source;
    if (!src.is_object()) Fail("", "expected an object of the level's settings");
    for (auto it = src.begin(); it != src.end(); ++it)
      if (!kSourceKeys.count(it.key()))
        Fail(it.key(),
             "unknown setting; the settings are caveTypes, bonusItem, monsters, birds, set, "
             "objects");
    // Checked before any step, because the later ones index scene_["objects"] without asking, and
    // [] on a missing key would add a null entry.
    if (!scene_.is_object() || !scene_.contains("objects") || !scene_["objects"].is_array())
      throw SourceError("the shared scene: expected {\"objects\": [...]}");

    scene_["comment"] = "Built by tools/make-level from the shared level scene and " +
                        in_.sourceFile + "; remake it, never edit it by hand.";
    // The map comes first, so a "mapFile" given under "set" replaces it.
    SetMap();
    if (src.contains("caveTypes")) SetCaves(src["caveTypes"]);
    if (src.contains("bonusItem")) SetBonusItem(src["bonusItem"]);
    if (src.contains("set")) SetFields(src["set"]);
    Json added = Json::array();
    if (src.contains("monsters")) AddMonsters(src["monsters"], added);
    if (src.contains("birds")) AddBirds(src["birds"], added);
    if (src.contains("objects")) {
      if (!src["objects"].is_array()) Fail("objects", "expected a list of scene objects");
      for (const Json& o : src["objects"]) added.push_back(o);
    }
    Insert(added);
    return scene_;
  }

 private:
  // Never returns, so callers use a pointer or value right after the check that calls it. An empty
  // place is left out of the message.
  [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
    throw SourceError(in_.sourceFile + (where.empty() ? "" : ": " + where) + ": " + what);
  }

  // The plain object at a path of names from the scene's root, or null.
  Json* Find(const std::string& path) {
    // Each part of the path is looked up in list, then list moves to the children of the match.
    // "BonusStage/BonusItem" searches the root objects, then the children of BonusStage. Copies of
    // templates are passed over, and the first of several equal names wins.
    Json* list = &scene_["objects"];
    Json* node = nullptr;
    std::stringstream parts(path);
    std::string name;
    while (std::getline(parts, name, '/')) {
      if (!list || !list->is_array()) return nullptr;
      node = nullptr;
      for (Json& o : *list)
        if (o.is_object() && o.value("name", "") == name && !o.contains("template")) {
          node = &o;
          break;
        }
      if (!node) return nullptr;
      auto children = node->find("children");
      list = children == node->end() ? nullptr : &*children;
    }
    return node;
  }

  // The reference leads into scene_ and holds only until the object lists are rebuilt, which
  // Insert does last. The setting serves only to name the fault's place.
  Json& Need(const std::string& path, const std::string& setting) {
    Json* node = Find(path);
    if (!node) Fail(setting, "the shared scene has no plain object \"" + path + "\"");
    return *node;
  }

  static Json* ComponentOf(Json& node, const std::string& kind) {
    if (!node.contains("components")) return nullptr;
    for (Json& c : node["components"])
      if (c.value("kind", "") == kind) return &c;
    return nullptr;
  }

  Json& NeedComponent(const std::string& path, const std::string& kind,
                      const std::string& setting) {
    Json* c = ComponentOf(Need(path, setting), kind);
    if (!c) Fail(setting, "\"" + path + "\" in the shared scene has no " + kind);
    return *c;
  }

  // The object holding the level builder, found by its kind.
  Json& Builder() {
    // Looks at root objects only, not at their children.
    for (Json& o : scene_["objects"])
      if (Json* c = ComponentOf(o, "CaveGenerator")) return *c;
    throw SourceError("the shared scene has no object with a CaveGenerator");
  }

  void SetMap() { NeedComponent("Grid", "Grid", "the map")["mapFile"] = in_.mapFile; }

  void SetCaves(const Json& types) {
    Json& builder = Builder();
    // A builder without caves gives 0 kinds, so every type is then refused. With 3 caves, 0 to 2
    // pass, while 3, -1 and 1.0 fail.
    const size_t kinds = builder.contains("caves") ? builder["caves"].size() : 0;
    if (!types.is_array() || types.empty()) Fail("caveTypes", "expected a list of cave types");
    for (const Json& t : types)
      if (!t.is_number_integer() || t.get<int>() < 0 || t.get<size_t>() >= kinds)
        Fail("caveTypes", "cave type " + t.dump() + " is not one of the builder's " +
                              std::to_string(kinds) + " (0 grass, 1 dirt, 2 ice)");
    // The count is taken from the list, so the two can't disagree: [0, 0, 1] makes 3 floors.
    builder["floorCount"] = types.size();
    builder["caveTypes"] = types;
  }

  // Read from the scene, not the source, so a level without "caveTypes" uses the shared scene's
  // own count. Without any count it is 0, and each monster is refused.
  int FloorCount() { return Builder().value("floorCount", 0); }

  // Changes the first child of the holder in three places that belong together: its name, its
  // picture "world/<name>" and its value. Since this runs before "set", a path there must use the
  // item's new name.
  void SetBonusItem(const Json& item) {
    if (!item.is_object() || !item.contains("name") || !item["name"].is_string() ||
        !item.contains("value") || !item["value"].is_number_integer())
      Fail("bonusItem", "expected {\"name\": text, \"value\": whole number}");
    Json& holder = Need("BonusStage/BonusItem", "bonusItem");
    if (!holder.contains("children") || holder["children"].empty())
      Fail("bonusItem", "\"BonusStage/BonusItem\" in the shared scene holds no item");
    // The item names itself after its picture: both writers of "PickUpName" store the same text.
    Json& node = holder["children"][0];
    const std::string name = item["name"].get<std::string>();
    node["name"] = name;
    Json* sprite = ComponentOf(node, "SpriteRenderer");
    Json* pickUp = ComponentOf(node, "PickUps");
    if (!sprite || !pickUp) Fail("bonusItem", "the shared scene's item has no picture or value");
    (*sprite)["sprite"] = "world/" + name;
    (*pickUp)["value"] = item["value"];
  }

  void SetFields(const Json& set) {
    if (!set.is_object()) Fail("set", "expected {\"object path\": {...}, ...}");
    for (auto entry = set.begin(); entry != set.end(); ++entry) {
      const std::string where = "set: " + entry.key();
      if (!entry.value().is_object()) Fail(where, "expected {\"Kind\": {fields}, ...}");
      Json& node = Need(entry.key(), "set");
      for (auto it = entry.value().begin(); it != entry.value().end(); ++it) {
        // A placement value replaces the old one whole and is not checked here.
        if (kPlacementKeys.count(it.key())) {
          node[it.key()] = it.value();
          continue;
        }
        Json* c = ComponentOf(node, it.key());
        if (!c) Fail(where, "no component " + it.key() + " there (nor a placement key)");
        if (!it.value().is_object()) Fail(where + ": " + it.key(), "expected {field: value}");
        // Only the fields named are changed or added; the component's others keep their shared
        // values. The kind is refused because components are found by it.
        for (auto f = it.value().begin(); f != it.value().end(); ++f) {
          if (f.key() == "kind") Fail(where + ": " + it.key(), "a component's kind stays");
          (*c)[f.key()] = f.value();
        }
      }
    }
  }

  void AddMonsters(const Json& monsters, Json& added) {
    if (!monsters.is_array()) Fail("monsters", "expected a list");
    const int floors = FloorCount();
    for (size_t i = 0; i < monsters.size(); ++i) {
      const Json& m = monsters[i];
      const std::string where = "monsters[" + std::to_string(i) + "]";
      if (!m.is_object() || !m.contains("floor") || !m["floor"].is_number_integer() ||
          !m.contains("x") || !m["x"].is_number())
        Fail(where, "expected {\"floor\": F, \"x\": X}, with \"moveLeft\" and \"name\" optional");
      const int floor = m["floor"].get<int>();
      if (floor < 1 || floor > floors)
        Fail(where, "floor " + std::to_string(floor) + " is not one of the level's 1 to " +
                        std::to_string(floors));
      // Two unnamed monsters on one floor would get the same name and fail in Unique, so the
      // second needs a "name".
      std::string name = "MonsterFloor" + std::to_string(floor);
      if (m.contains("name")) name = m["name"].get<std::string>();
      Unique(name, where);
      // Floor 3 gives -0.64 + 0.48 * 2 + 0.0815 = 0.4015.
      const double y = kFirstFloorTop + kFloorSpacing * (floor - 1) + kMonsterRest;
      Json o = {{"template", "Monster"},
                {"name", name},
                {"position", {m["x"], Typed(y)}},
                {"fields", {{"MonsterController", {{"moveLeft", m.value("moveLeft", true)}}}}}};
      added.push_back(std::move(o));
    }
  }

  // A route bird as a plain group: the bird, whose body is the template's, and one route object
  // a curve, each with its four control points as children.
  void AddBirds(const Json& birds, Json& added) {
    if (!birds.is_array()) Fail("birds", "expected a list");
    // Points into the template held by the inputs. It is required even for an empty list of birds.
    const Json* body = nullptr;
    if (in_.routeBirdTemplate.contains("children"))
      for (const Json& c : in_.routeBirdTemplate["children"])
        if (c.value("name", "") == "Bird") body = &c;
    if (!body) throw SourceError("the template \"RouteBird\" has no child \"Bird\"");
    for (size_t i = 0; i < birds.size(); ++i) {
      const Json& b = birds[i];
      const std::string where = "birds[" + std::to_string(i) + "]";
      if (!b.is_object() || !b.contains("name") || !b["name"].is_string() || !b.contains("speed") ||
          !b["speed"].is_number() || !b.contains("routes") || !b["routes"].is_array() ||
          b["routes"].empty())
        Fail(where, "expected {\"name\": N, \"speed\": S, \"routes\": [...]}");
      const std::string group = b["name"].get<std::string>();
      Unique(group, where);
      Json routeNames = Json::array();
      Json routeObjects = Json::array();
      Json start;
      for (size_t r = 0; r < b["routes"].size(); ++r) {
        const Json& route = b["routes"][r];
        const std::string rw = where + ".routes[" + std::to_string(r) + "]";
        if (!route.is_object() || !route.contains("name") || !route["name"].is_string() ||
            !route.contains("points") || !route["points"].is_array() || route["points"].size() != 4)
          Fail(rw, "expected {\"name\": R, \"points\": [p0, p1, p2, p3]}");
        // The group becomes a root object, so paths start with its name: group "Gull" with route
        // "Loop" gives "Gull/Loop", and its points "Gull/Loop/P0" to "Gull/Loop/P3". These must
        // match the names of the objects made below, or the references lead nowhere.
        const std::string path = group + "/" + route["name"].get<std::string>();
        routeNames.push_back(path);
        Json points = Json::array();
        Json controls = Json::array();
        for (size_t p = 0; p < 4; ++p) {
          const Json& xy = route["points"][p];
          if (!xy.is_array() || xy.size() != 2 || !xy[0].is_number() || !xy[1].is_number())
            Fail(rw, "a point is [x, y]");
          const std::string name = "P" + std::to_string(p);
          points.push_back({{"name", name}, {"position", {xy[0], xy[1], 0}}});
          controls.push_back(path + "/" + name);
        }
        if (r == 0) start = points[0]["position"];
        routeObjects.push_back(
            {{"name", route["name"]},
             {"components", {{{"kind", "BezierRoute"}, {"controlPoints", controls}}}},
             {"children", points}});
      }
      // The bird waits at the start of its first route until it comes into view.
      Json bird = *body;
      bird["position"] = start;
      for (Json& c : bird["components"])
        if (c.value("kind", "") == "Bird") {
          c["routes"] = routeNames;
          c["speed"] = b["speed"];
        }
      Json o = {{"name", group}, {"position", {0, 0}}};
      if (b.contains("scale")) o["scale"] = b["scale"];
      o["children"] = Json::array({bird});
      for (Json& r : routeObjects) o["children"].push_back(std::move(r));
      added.push_back(std::move(o));
    }
  }

  // Compares with the names made so far in this run and with the root objects of the shared scene;
  // nested objects are not compared.
  void Unique(const std::string& name, const std::string& where) {
    if (!names_.insert(name).second) Fail(where, "a second object named \"" + name + "\"");
    for (const Json& o : scene_["objects"])
      if (o.value("name", "") == name)
        Fail(where, "the shared scene already has an object named \"" + name + "\"");
  }

  // Rebuilds the root list with the new objects, in their order, just before "Climber": [A,
  // Climber, B] with [M, N] becomes [A, M, N, Climber, B]. If several bear that name, the last one
  // counts.
  void Insert(Json& added) {
    Json& objects = scene_["objects"];
    size_t at = objects.size();
    for (size_t i = 0; i < objects.size(); ++i)
      if (objects[i].value("name", "") == "Climber") at = i;
    Json out = Json::array();
    for (size_t i = 0; i < objects.size(); ++i) {
      if (i == at)
        for (Json& o : added) out.push_back(std::move(o));
      out.push_back(std::move(objects[i]));
    }
    // Without a climber, at is past the end and the loop above never meets it, so the new objects
    // go last.
    if (at == objects.size())
      for (Json& o : added) out.push_back(std::move(o));
    objects = std::move(out);
  }

  const Inputs& in_;
  Json scene_;
  std::set<std::string> names_;
};

}  // namespace

Json ReadJsonFile(const std::string& file) {
  std::ifstream in(file);
  if (!in) throw SourceError(file + ": cannot open");
  try {
    // Exceptions stay on, and a parse error is turned into a SourceError that names the file.
    return Json::parse(in, nullptr, true, /*ignore_comments=*/true);
  } catch (const Json::parse_error& e) {
    throw SourceError(file + ": not valid JSON: " + e.what());
  }
}

Json LayOver(const Inputs& in) {
  return Overlay(in).Run();
}

}  // namespace levelscene
