// How the simulation's cost grows with the level's size. Makes level 3 anew from its own source
// with 10x, 30x and 100x its creatures (the monsters spread over every floor, the route birds'
// copies moved up or down by whole floors and sideways) and with 4x its floors (its floors, their
// rows and its paint list repeated; the bonus stage moved up above them), with the level tools,
// into a folder of its own; then plays each without input next to its floor (FloorRun.h) and
// prints the curve: per level the median CPU time per frame of the game and of its floor, their
// ratio, and the cost per creature.
//
//   bench_level_scaling [frames=600] [runs=3] [keep=DIR]
// With a third argument the made levels are kept in DIR (an assets folder: --assets DIR).
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "FloorRun.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

const std::string kRoot = std::string(FROSTPEAK_BENCH_DIR) + "/..";
constexpr float kFloorHeight = 0.48f;
constexpr int kFloorRows = 6;

std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Level sources may hold comments.
Json ReadJson(const fs::path& p) {
  return Json::parse(ReadText(p), nullptr, true, true);
}

void WriteText(const fs::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

void Run(const std::string& command) {
  const int rc = std::system((command + " >/dev/null").c_str());
  if (rc != 0) {
    std::fprintf(stderr, "bench_level_scaling: failed (%d): %s\n", rc, command.c_str());
    std::exit(1);
  }
}

// The tools sit next to this program in the build folder.
std::string ToolsDir() {
  return fs::read_symlink("/proc/self/exe").parent_path().string();
}

// An assets folder of its own, as tools/make-level makes one: what the tools only read is
// linked, the tile set is made, the sheets are copied (the tile set names them relative to
// itself).
void MakeAssetsFolder(const fs::path& work) {
  fs::create_directories(work);
  for (const auto& entry : fs::directory_iterator(kRoot + "/assets")) {
    const std::string name = entry.path().filename().string();
    if (name == "scenes" || name == "maps" || name == "tiles" || name == "levels") {
      fs::create_directory(work / name);
    } else if (name == "sprites") {
      fs::copy(entry.path(), work / name, fs::copy_options::recursive);
    } else {
      fs::create_directory_symlink(fs::canonical(entry.path()), work / name);
    }
  }
  Run(ToolsDir() + "/fp-tileset " + (work / "sprites/tiles.json").string() + " " +
      (work / "tiles/tiles.tsj").string());
}

// One level from a source and a paint list, the steps of tools/make-level.
void MakeLevel(const fs::path& work, const std::string& name, const Json& source,
               const std::string& paint) {
  const std::string tools = ToolsDir();
  const fs::path src = work / "levels" / (name + ".json");
  const fs::path paintFile = work / "levels" / (name + ".paint");
  WriteText(src, source.dump(1));
  WriteText(paintFile, paint);
  const std::string scene = (work / "scenes" / (name + ".json")).string();
  const std::string map = (work / "maps" / (name + ".tmj")).string();
  Run(tools + "/fp-level-scene " + kRoot + "/assets/levels/base.json " + src.string() + " maps/" +
      name + ".tmj " + scene + " --assets " + kRoot + "/assets");
  WriteText(map,
            R"({"type": "map", "orientation": "orthogonal", "infinite": true, "renderorder":
 "right-down", "tilewidth": 8, "tileheight": 8, "width": 64, "height": 64,
 "tilesets": [{"firstgid": 1, "source": "../tiles/tiles.tsj"}], "layers": []})");
  Run(tools + "/frostpeak-level " + scene + " --assets " + work.string() +
      " generate-caves paint-tiles");
  Run(tools + "/fp-paint " + map + " " + paintFile.string());
}

// Level 3's source with every creature copied `times` times, spread so that the copies crowd
// each other as little as the level's size allows: the monsters over every floor above the
// first, evenly along each floor's band; the route birds' copies moved up by whole floors and
// sideways.
Json MoreCreatures(const Json& level, int times, int& creatures) {
  Json out = level;
  const int floors = static_cast<int>(level["caveTypes"].size());
  const int total = static_cast<int>(level["monsters"].size()) * times;
  const int perFloor = (total + floors - 2) / (floors - 1);
  out["monsters"] = Json::array();
  for (int i = 0; i < total; ++i) {
    Json copy = level["monsters"][static_cast<size_t>(i % level["monsters"].size())];
    const int floor = 2 + i % (floors - 1);
    const int place = i / (floors - 1);
    copy["floor"] = floor;
    copy["x"] = -0.95f + 1.9f * (static_cast<float>(place) + 0.5f) / static_cast<float>(perFloor);
    copy["moveLeft"] = place % 2 == 0;
    copy["name"] = "Monster" + std::to_string(i);
    out["monsters"].push_back(copy);
  }
  creatures = total;
  out["birds"] = Json::array();
  for (const Json& b : level["birds"]) {
    for (int i = 0; i < times; ++i) {
      Json copy = b;
      copy["name"] = b["name"].get<std::string>() + "_" + std::to_string(i);
      const float first = b["routes"][0]["points"][0][1].get<float>();
      const float dy = (first < 1 ? 1.0f : -1.0f) * kFloorHeight * static_cast<float>(i % floors);
      const float dx = 0.13f * static_cast<float>((i / floors) % 8) - 0.45f * (i >= floors);
      for (Json& route : copy["routes"])
        for (Json& p : route["points"]) p = {p[0].get<float>() + dx, p[1].get<float>() + dy};
      out["birds"].push_back(copy);
      ++creatures;
    }
  }
  return out;
}

// The paint list's rows repeated for each block of floors; the shared list's rows (the bonus
// stage's floor) above the last block.
std::string PaintRepeated(const std::string& own, const std::string& shared, int blocks,
                          int floors) {
  std::ostringstream out;
  auto shift = [&out](const std::string& text, int rows) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
      std::istringstream words(line);
      std::string verb, layer;
      int row = 0;
      if (!(words >> verb >> layer >> row) || (verb != "paint" && verb != "clear")) continue;
      std::string rest;
      std::getline(words, rest);
      out << verb << " " << layer << " " << row + rows << rest << "\n";
    }
  };
  for (int b = 0; b < blocks; ++b) shift(own, b * floors * kFloorRows);
  shift(shared, (blocks - 1) * floors * kFloorRows);
  return out.str();
}

// Level 3's source with its floors repeated `blocks` times and the bonus stage above them.
Json MoreFloors(const Json& level, int blocks) {
  Json out = level;
  const Json types = level["caveTypes"];
  for (int b = 1; b < blocks; ++b)
    for (const Json& t : types) out["caveTypes"].push_back(t);
  const float up = kFloorHeight * static_cast<float>(types.size()) * static_cast<float>(blocks - 1);
  const Json base = ReadJson(kRoot + "/assets/levels/base.json");
  float maxY = 0;
  for (const Json& o : base["objects"])
    if (o.value("name", "") == "Main Camera")
      for (const Json& c : o["components"])
        if (c["kind"] == "CameraMovement") maxY = c["maxY"].get<float>();
  out["set"]["BonusStage"]["position"] = {0, up};
  out["set"]["Main Camera"]["CameraMovement"]["maxY"] = maxY + up;
  return out;
}

struct Level {
  std::string name;
  int creatures = 0;
  int floors = 0;
};

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::atoi(argv[1]) : 600;
  const int runs = std::max(1, argc > 2 ? std::atoi(argv[2]) : 3);
  const bool keep = argc > 3;
  const fs::path work =
      keep ? fs::path(argv[3])
           : fs::temp_directory_path() / ("fp_scaling_" + std::to_string(getpid()));
  fs::remove_all(work);
  MakeAssetsFolder(work);

  const Json level3 = ReadJson(kRoot + "/assets/levels/3.json");
  const std::string paint3 = ReadText(kRoot + "/assets/levels/3.paint");
  const std::string paintBase = ReadText(kRoot + "/assets/levels/base.paint");
  const int floors = static_cast<int>(level3["caveTypes"].size());
  std::vector<Level> levels;
  for (int times : {1, 10, 30, 100}) {
    Level l;
    l.name = "3x" + std::to_string(times);
    l.floors = floors;
    MakeLevel(work, l.name, MoreCreatures(level3, times, l.creatures), paintBase + paint3);
    levels.push_back(l);
  }
  {
    Level l;
    l.name = "3f4";
    l.floors = 4 * floors;
    MoreCreatures(level3, 1, l.creatures);
    MakeLevel(work, l.name, MoreFloors(level3, 4), PaintRepeated(paint3, paintBase, 4, floors));
    levels.push_back(l);
  }

  std::printf(
      "level 3 made larger, %d frames without input, median of %d runs; CPU time of this thread "
      "per frame, in us\n",
      frames, runs);
  std::printf("%-6s %9s %6s %7s %6s %10s %10s %7s %12s %12s %12s\n", "level", "creatures", "floors",
              "bodies", "steps", "game", "floor", "ratio", "game/crtr", "marginal", "playing/crtr");
  double baseGame = 0;
  int baseCreatures = 0;
  for (const Level& l : levels) {
    app::Options o;
    o.headless = true;
    o.frames = frames;
    o.scene = l.name;
    o.assetsDir = work.string();
    o.seed = 1;
    std::vector<double> game, floor, playing;
    int bodies = 0, steps = 0;
    for (int i = 0; i < runs; ++i) {
      const bench::RunResult r = bench::RunWithFloor(o, false);
      game.push_back(r.game.Median());
      floor.push_back(r.floor.Median());
      playing.push_back(r.playing.Median());
      bodies = r.maxBodies;
      steps = r.steps;
    }
    std::sort(game.begin(), game.end());
    std::sort(floor.begin(), floor.end());
    std::sort(playing.begin(), playing.end());
    const double g = game[game.size() / 2], f = floor[floor.size() / 2];
    const double p = playing[playing.size() / 2];
    if (l.name == "3x1") {
      baseGame = g;
      baseCreatures = l.creatures;
    }
    const bool more = l.creatures > baseCreatures;
    std::printf("%-6s %9d %6d %7d %6d %10.1f %10.1f %7.2f %12.2f", l.name.c_str(), l.creatures,
                l.floors, bodies, steps, g, f, f > 0 ? g / f : 0, g / l.creatures);
    if (more)
      std::printf(" %12.2f", (g - baseGame) / (l.creatures - baseCreatures));
    else
      std::printf(" %12s", "-");
    std::printf(" %12.2f\n", p / l.creatures);
  }
  std::printf(
      "marginal: (game - game of 3x1) / (creatures - creatures of 3x1), the cost each added "
      "creature brings\n"
      "steps: the physics steps of the run, five in six frames while the level plays; a level "
      "with fewer\nstood still for the rest: its climber lost the last try, the game is over "
      "and waits under the ad\nplaying/crtr: the median of the frames that took a step, per "
      "creature\n");
  if (!keep) fs::remove_all(work);
  return 0;
}
