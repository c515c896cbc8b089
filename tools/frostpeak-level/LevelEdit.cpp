#include "LevelEdit.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <stdexcept>

#include "SceneJson.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/SceneError.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Services.h"
#include "engine/core/Settings.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/platform/MemoryStore.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/tiles/Grid.h"
#include "engine/tiles/TileMap.h"
#include "mountain/CaveGenerator.h"

namespace leveltool {

namespace fs = std::filesystem;

namespace {

// What the tool refuses with; nothing has been written when it is thrown.
struct Refusal : std::runtime_error {
  using std::runtime_error::runtime_error;
};

bool ChangesTiles(const std::string& op) {
  return op == "paint-tiles" || op == "remove-tiles";
}
bool NeedsConfiguration(const std::string& op) {
  return op == "generate-caves" || op == "paint-tiles";
}

// The engine's services for a world that is loaded but never run.
struct Workshop {
  engine::Log log = engine::Log::Capturing();
  engine::Random random{1};
  engine::Time time;
  engine::MemoryStore store;
  engine::ProjectSettings settings;
  std::unique_ptr<engine::Templates> templates;
  std::unique_ptr<engine::render::SpriteLibrary> sprites;
  engine::Services services;

  explicit Workshop(const std::string& assets) {
    templates = std::make_unique<engine::Templates>(assets + "/templates");
    sprites = std::make_unique<engine::render::SpriteLibrary>(assets);
    services.log = &log;
    services.random = &random;
    services.time = &time;
    services.store = &store;
    services.templates = templates.get();
    services.sprites = sprites.get();
    const std::string settingsFile = assets + "/settings.json";
    if (fs::exists(settingsFile)) {
      settings = engine::ProjectSettings::Load(settingsFile);
      services.settings = &settings;
    }
  }
};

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

void WriteText(const std::string& file, const std::string& text) {
  const std::string temp = file + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) throw std::runtime_error(temp + ": cannot write");
  }
  std::error_code ec;
  fs::rename(temp, file, ec);
  if (ec) throw std::runtime_error(file + ": cannot replace: " + ec.message());
}

std::string AssetsDirOf(const Request& r) {
  if (!r.assetsDir.empty()) return r.assetsDir;
  const fs::path scenes = fs::absolute(fs::path(r.sceneFile)).parent_path();
  return scenes.parent_path().string();
}

}  // namespace

const std::vector<std::string>& OperationNames() {
  static const std::vector<std::string> kNames = {"set-caves", "generate-caves", "paint-tiles",
                                                  "remove-tiles", "remove-caves"};
  return kNames;
}

int Run(const Request& request, std::ostream& out, std::ostream& err) {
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

    Workshop shop(AssetsDirOf(request));
    const std::string sceneName = fs::path(request.sceneFile).stem().string();
    engine::World world(sceneName, shop.services, shop.time.clock());
    engine::LoadSceneFile(world, request.sceneFile);

    game::CaveGenerator& g = TheBuilder(world);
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

    const std::string sceneText = Layout(doc);
    if (tilesChanged)
      for (const engine::tiles::Grid* grid : GridsOf(g)) {
        grid->SaveMap();
        out << "wrote the tile maps of \"" << grid->object().Path() << "\" to " << grid->mapFile
            << "\n";
      }
    WriteText(request.sceneFile, sceneText);
    out << "wrote " << request.sceneFile << ": " << g.floorCount << " floors, " << children.size()
        << " objects under \"" << builder.Path() << "\"\n";
    return 0;
  } catch (const Refusal& e) {
    err << "frostpeak-level: " << e.what() << "; nothing was changed\n";
  } catch (const engine::SceneError& e) {
    err << "frostpeak-level: " << e.what() << "; nothing was changed\n";
  } catch (const std::exception& e) {
    err << "frostpeak-level: " << e.what() << "\n";
  }
  return 1;
}

}  // namespace leveltool
