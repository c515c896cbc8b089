// fp-tileset: makes the map editor's tile set over a sprite sheet laid out as a tile grid.
//
//   fp-tileset SHEET_JSON OUT_TSJ
//
// Every 8x8 frame of the sheet is a tile named after the frame; every clip of 8x8 frames is one
// animated tile named after the clip. The grid (margin, spacing, columns) is read off the frames'
// places; tile ids are the cells along the image's rows, so they stay as long as the sheet's
// layout does. Same sheet in, same file out.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "TilePlan.h"
#include "engine/tiles/TiledTileSet.h"

namespace {

namespace fs = std::filesystem;
using engine::tiles::TileAnimation;
using engine::tiles::TiledTileSet;

const char* const kUsage = "usage: fp-tileset SHEET_JSON OUT_TSJ\n";

int Usage(const std::string& problem) {
  std::cerr << "fp-tileset: " << problem << "\n" << kUsage;
  return 2;
}

// The width and height of a PNG, from its header.
void PngSize(const fs::path& png, int& w, int& h) {
  std::ifstream in(png, std::ios::binary);
  unsigned char head[24] = {};
  if (!in.read(reinterpret_cast<char*>(head), sizeof head) || head[1] != 'P' || head[2] != 'N' ||
      head[3] != 'G')
    throw std::runtime_error(png.string() + ": not a PNG image");
  auto be32 = [&](int at) {
    return static_cast<int>((head[at] << 24) | (head[at + 1] << 16) | (head[at + 2] << 8) |
                            head[at + 3]);
  };
  w = be32(16);
  h = be32(20);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      return 0;
    }
    if (a.rfind("--", 0) == 0) return Usage("unknown option " + a);
    files.push_back(a);
  }
  if (files.size() != 2) return Usage("give the sheet's JSON and the tile set to write");
  const fs::path sheetJson = files[0], outTsj = files[1];

  try {
    std::ifstream in(sheetJson);
    if (!in) throw std::runtime_error(sheetJson.string() + ": cannot open");
    const auto sheetDoc = nlohmann::ordered_json::parse(in);
    const std::string sheet = sheetJson.stem().string();
    const fs::path sheetPng = sheetJson.parent_path() / sheetDoc.value("image", sheet + ".png");
    int imageW = 0, imageH = 0;
    PngSize(sheetPng, imageW, imageH);
    const fptileset::TilePlan plan = fptileset::PlanTiles(sheetDoc, sheet, imageW, imageH, 8, 8);

    TiledTileSet set;
    set.name = sheet;
    const fs::path outDir = fs::absolute(outTsj).parent_path();
    set.sheet.image = fs::relative(fs::absolute(sheetPng), outDir).generic_string();
    set.sheet.imageWidth = imageW;
    set.sheet.imageHeight = imageH;
    set.sheet.tileWidth = plan.grid.tileWidth;
    set.sheet.tileHeight = plan.grid.tileHeight;
    set.sheet.columns = plan.grid.columns;
    set.sheet.margin = plan.grid.margin;
    set.sheet.spacing = plan.grid.spacing;
    size_t named = 0;
    for (const fptileset::PlannedTile& cell : plan.cells) {
      std::optional<TileAnimation> animation;
      if (!cell.animation.empty()) animation = TileAnimation{cell.animation, cell.fps};
      set.tiles.Add(cell.name, cell.sprite, animation);
      named += cell.name.empty() ? 0 : 1;
    }
    fs::create_directories(outDir);
    set.Save(outTsj.string());
    std::cout << "wrote " << outTsj.string() << ": " << named << " tiles in " << plan.cells.size()
              << " cells of " << sheetPng.string() << "\n";
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "fp-tileset: " << e.what() << "\n";
    return 1;
  }
}
