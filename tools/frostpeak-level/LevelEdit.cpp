#include "LevelEdit.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <stdexcept>

#include "SceneJson.h"
#include "app/LevelWorkshop.h"
#include "engine/core/Object.h"
#include "engine/core/SceneError.h"
#include "engine/core/World.h"
#include "engine/tiles/Grid.h"
#include "engine/tiles/TileMap.h"
#include "engine/tiles/TiledMap.h"
#include "mountain/CaveGenerator.h"

namespace leveltool {

namespace fs = std::filesystem;

namespace {

// What the tool refuses with; nothing has been written when it is thrown.
struct Refusal : std::runtime_error {
  using std::runtime_error::runtime_error;
};
// A file that could not be swapped in after every file was written; its message says what was.
struct CommitError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

bool ChangesTiles(const std::string& op) {
  return op == "paint-tiles" || op == "remove-tiles";
}
bool NeedsConfiguration(const std::string& op) {
  return op == "generate-caves" || op == "paint-tiles";
}

game::CaveGenerator& TheBuilder(engine::World& w) {
  game::CaveGenerator* found = nullptr;
  int count = 0;
  for (engine::Object* o : w.objects())
    for (auto& c : o->components())
      if (auto* g = dynamic_cast<game::CaveGenerator*>(c.get())) {
        if (!found) found = g;
        ++count;
      }
  if (count != 1)
    throw Refusal("the scene holds " + std::to_string(count) +
                  " CaveGenerator objects; the tool works on a scene with exactly one");
  return *found;
}

// The builder's children that an earlier run made: floors (named by their number, or copies of a
// floor template) and bonus walls.
std::vector<const engine::Object*> StoredFloors(game::CaveGenerator& g) {
  std::set<std::string> made{g.bonusWallL.name, g.bonusWallR.name};
  for (const engine::TemplateRef& t : g.caves) made.insert(t.name);
  made.erase("");
  std::vector<const engine::Object*> floors;
  for (const engine::Object* child : g.object().children())
    if (game::CaveGenerator::IsFloorName(child->name()) || made.count(child->sourceTemplate()))
      floors.push_back(child);
  return floors;
}

// Checks the whole run on a copy of the builder's configuration before anything is made.
void CheckPlan(game::CaveGenerator& g, const std::vector<std::string>& ops) {
  const std::vector<int32_t> kept = g.caveTypes;
  std::string problem;
  std::string during;
  for (const std::string& op : ops) {
    if (op == "set-caves") g.SetCaves();
    if (NeedsConfiguration(op) && problem.empty()) {
      problem = g.Validate();
      during = op;
    }
  }
  g.caveTypes = kept;
  if (!problem.empty()) throw Refusal("cannot run " + during + ": " + problem);

  // The builder keeps no record of floors made by an earlier run, so a second set would overlap
  // the first: a rebuild starts from the sources instead.
  if (std::find(ops.begin(), ops.end(), "generate-caves") == ops.end()) return;
  const std::vector<const engine::Object*> stored = StoredFloors(g);
  if (stored.empty()) return;
  throw Refusal("cannot run generate-caves: \"" + g.object().Path() + "\" already holds " +
                std::to_string(stored.size()) + " floors and walls made by an earlier run (\"" +
                stored.front()->Path() + "\" ...), and a second set would overlap them. To " +
                "rebuild the level, make it again from its sources (its base and paint list, " +
                "docs/making-levels.md), or delete those entries from the \"children\" of \"" +
                g.object().Path() + "\" in " + "the scene file first");
}

std::vector<engine::tiles::TileMap*> MapsOf(game::CaveGenerator& g) {
  std::vector<engine::tiles::TileMap*> maps{g.steelMap.get(), g.brickMap.get()};
  for (auto& m : g.otherMaps) maps.push_back(m.get());
  std::vector<engine::tiles::TileMap*> present;
  for (auto* m : maps)
    if (m) present.push_back(m);
  return present;
}

// The grids whose map files the tile operations change, in the order the maps are listed.
std::vector<const engine::tiles::Grid*> GridsOf(game::CaveGenerator& g) {
  std::vector<const engine::tiles::Grid*> grids;
  for (auto* m : MapsOf(g)) {
    const engine::tiles::Grid* grid = m->grid();
    if (!grid) continue;
    bool seen = false;
    for (auto* k : grids) seen = seen || k == grid;
    if (!seen) grids.push_back(grid);
  }
  return grids;
}

void CheckTiles(game::CaveGenerator& g, const std::vector<std::string>& ops) {
  bool paints = false, changes = false;
  for (const std::string& op : ops) {
    paints = paints || op == "paint-tiles";
    changes = changes || ChangesTiles(op);
  }
  if (!changes) return;
  for (const engine::tiles::Grid* grid : GridsOf(g))
    if (grid->mapFile.empty())
      throw Refusal("the grid \"" + grid->object().Path() +
                    "\" names no map file, so painted tiles could not be kept");
  if (!paints) return;
  auto check = [](engine::tiles::TileMap* map, const std::vector<engine::TileRef>& tiles,
                  const char* field) {
    for (size_t i = 0; i < tiles.size(); ++i)
      if (tiles[i] && !map->FindTile(tiles[i].path))
        throw Refusal(std::string(field) + "[" + std::to_string(i) + "] \"" + tiles[i].path +
                      "\" is not a tile of the tile set of \"" + map->object().Path() + "\"");
  };
  check(g.steelMap.get(), g.steelTiles, "steelTiles");
  check(g.brickMap.get(), g.brickTiles, "brickTiles");
}

void Apply(game::CaveGenerator& g, const std::string& op) {
  if (op == "set-caves")
    g.SetCaves();
  else if (op == "generate-caves")
    g.GenerateCaves();
  else if (op == "paint-tiles")
    g.PaintTiles();
  else if (op == "remove-tiles")
    g.RemoveTiles();
  else if (op == "remove-caves")
    g.RemoveCaves();
}

// A coordinate as the shortest decimal that reads back as the same float; whole values as
// integers, the way level authors write them.
Json Coordinate(float v) {
  const double d = ShortestDecimal(v);
  if (d == static_cast<double>(static_cast<int64_t>(d)) && d > -1e9 && d < 1e9)
    return static_cast<int64_t>(d);
  return d;
}

Json Vec3Json(engine::Vec3 p) {
  return Json::array({Coordinate(p.x), Coordinate(p.y), Coordinate(p.z)});
}

// The builder's own fields in its node: in its component entry, or among a template copy's
// field overrides when the builder comes with the template.
Json& BuilderFields(Json& node) {
  if (node.contains("components"))
    for (Json& c : node["components"])
      if (c.value("kind", std::string()) == game::CaveGenerator::kKind) return c;
  return node["fields"][game::CaveGenerator::kKind];
}

// A file written in full next to its final place, swapped in by Commit.
struct Staged {
  std::string file, temp;
};

std::string TempOf(const std::string& file) {
  return file + ".tmp";
}

void StageText(const std::string& file, const std::string& text, std::vector<Staged>& staged) {
  const std::string temp = TempOf(file);
  staged.push_back({file, temp});
  std::ofstream out(temp, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out.flush()) throw Refusal(temp + ": cannot write");
}

// Every child map's tiles into the grid's map file, as Grid::SaveMap does, but at a temporary
// path.
void StageMap(const engine::tiles::Grid& grid, const std::string& assets,
              std::vector<Staged>& staged) {
  const std::string file = assets + "/" + grid.mapFile;
  staged.push_back({file, TempOf(file)});
  engine::tiles::TiledMap& map = grid.Map();
  for (engine::Object* child : grid.object().children())
    if (const auto* t = child->Get<engine::tiles::TileMap>())
      map.SetLayer(child->name(), t->Layer());
  try {
    map.Save(staged.back().temp);
  } catch (const std::exception& e) {
    throw Refusal(e.what());
  }
}

// Removes what this run wrote at the temporary paths (never a folder that happened to be there).
void Discard(const std::vector<Staged>& staged) {
  std::error_code ec;
  for (const Staged& s : staged)
    if (fs::is_regular_file(s.temp, ec)) fs::remove(s.temp, ec);
}

// Swaps the written files in, maps first; only a failing rename (after every file was written in
// full) can leave some of them swapped and others not, and then the message says which.
void Commit(const std::vector<Staged>& staged) {
  for (size_t i = 0; i < staged.size(); ++i) {
    std::error_code ec;
    fs::rename(staged[i].temp, staged[i].file, ec);
    if (!ec) continue;
    std::string done;
    for (size_t k = 0; k < i; ++k) done += (done.empty() ? "" : ", ") + staged[k].file;
    Discard(staged);
    throw CommitError(staged[i].file + ": cannot replace: " + ec.message() +
                      (done.empty() ? "; nothing was changed" : "; already replaced: " + done));
  }
}

}  // namespace

const std::vector<std::string>& OperationNames() {
  static const std::vector<std::string> kNames = {"set-caves", "generate-caves", "paint-tiles",
                                                  "remove-tiles", "remove-caves"};
  return kNames;
}

int Run(const Request& request, std::ostream& out, std::ostream& err) {
  std::vector<Staged> staged;
  try {
    Json doc;
    {
      std::ifstream in(request.sceneFile, std::ios::binary);
      if (!in) throw Refusal(request.sceneFile + ": cannot open the scene file");
      try {
        doc = Json::parse(in);
      } catch (const Json::parse_error& e) {
        throw Refusal(request.sceneFile + ": not valid JSON: " + e.what());
      }
    }

    app::LevelWorkshop shop(request.sceneFile, request.assetsDir);
    game::CaveGenerator& g = TheBuilder(shop.world());
    engine::Object& builder = g.object();
    std::string why;
    Json* node = FindNode(doc, builder, &why);
    if (!node) throw Refusal("cannot edit the builder: " + why);

    // The builder's children as the file has them, to keep their nodes as they are.
    const size_t fromTemplate = TemplateChildCount(*node, builder);
    std::map<const engine::Object*, Json> kept;
    if (node->contains("children"))
      for (size_t i = 0; i < (*node)["children"].size(); ++i)
        kept[builder.Child(fromTemplate + i)] = (*node)["children"][i];

    if (request.floorCount) g.floorCount = *request.floorCount;
    if (request.caveTypes) g.caveTypes.assign(request.caveTypes->begin(), request.caveTypes->end());
    CheckPlan(g, request.operations);
    CheckTiles(g, request.operations);
    const size_t stored = StoredFloors(g).size();

    bool tilesChanged = false;
    for (const std::string& op : request.operations) {
      Apply(g, op);
      tilesChanged = tilesChanged || ChangesTiles(op);
    }

    // The builder's children: kept nodes as they were, copies made in this run as template
    // instances.
    Json children = Json::array();
    for (size_t i = fromTemplate; i < builder.ChildCount(); ++i) {
      const engine::Object* child = builder.Child(i);
      if (child->destroyed()) continue;
      auto it = kept.find(child);
      if (it != kept.end()) {
        children.push_back(it->second);
        continue;
      }
      if (child->sourceTemplate().empty())
        throw Refusal("\"" + child->Path() + "\" was made by the run but is no template copy");
      children.push_back(Json{{"template", child->sourceTemplate()},
                              {"name", child->name()},
                              {"position", Vec3Json(child->localPosition())}});
    }
    if (children.empty())
      node->erase("children");
    else
      (*node)["children"] = children;
    Json& fields = BuilderFields(*node);
    fields["floorCount"] = g.floorCount;
    fields["caveTypes"] = g.caveTypes;

    // Every file is written in full before any is replaced, so a fault leaves both as they were.
    if (tilesChanged)
      for (const engine::tiles::Grid* grid : GridsOf(g)) StageMap(*grid, shop.assets(), staged);
    StageText(request.sceneFile, Layout(doc), staged);
    Commit(staged);
    for (size_t i = 0; i + 1 < staged.size(); ++i)
      out << "wrote the tile maps " << staged[i].file << "\n";
    out << "wrote " << request.sceneFile << ": " << g.floorCount << " floors, " << children.size()
        << " objects under \"" << builder.Path() << "\"\n";
    const auto& ops = request.operations;
    if (stored > 0 && std::find(ops.begin(), ops.end(), "remove-caves") != ops.end())
      err << "frostpeak-level: note: remove-caves removes only what generate-caves made in this "
             "run; the "
          << stored << " floors and walls stored under \"" << builder.Path()
          << "\" stay (to rebuild the level, make it again from its sources)\n";
    return 0;
  } catch (const CommitError& e) {
    err << "frostpeak-level: " << e.what() << "\n";
  } catch (const std::exception& e) {
    // Refusals, scene faults and failed writes alike: no file has been replaced yet.
    Discard(staged);
    err << "frostpeak-level: " << e.what() << "; nothing was changed\n";
  }
  return 1;
}

}  // namespace leveltool
