#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/tiles/TiledMap.h"
#include "engine/tiles/TiledRows.h"
#include "engine/tiles/TiledTileSet.h"
#include "support/TempFolders.h"

namespace engine::tiles {
namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

// Ends in a slash, so that a test can append a bare file name.
const std::string kFixtures = std::string(FROSTPEAK_TEST_DIR) + "/fixtures/tiles/";

// A fresh directory for one test's files, of this process alone: two builds' suites may run at
// once on one machine.
std::string ScratchDir() {
  // Must be called from a running test: outside one, googletest has no current test and gives a
  // null pointer. The folder carries the test's name without its suite, so two suites in this
  // process must not use the same test name with it.
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const fs::path mine =
      fs::temp_directory_path() / ("frostpeak-tiles-" + std::to_string(::getpid()));
  const fs::path dir = mine / info->name();
  // A process id can come round again, so files left by an earlier run are removed first.
  fs::remove_all(dir);
  fs::create_directories(dir);
  // The process's folder is passed on, not the test's own, so the calls of all the tests name one
  // and the same folder.
  testsupport::TempFolders::Remember(mine);
  return dir.string() + "/";
}

// A file that cannot be opened gives an empty text rather than an error; ReadJson then throws,
// since an empty text is not valid JSON.
std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

Json ReadJson(const std::string& path) {
  return Json::parse(ReadText(path));
}

// Goes from the cell to its tile id and from there to the name in the map's tile set. An empty
// cell gives "-", which keeps it apart from a tile without a name.
std::string NameAt(const TiledMap& map, const std::string& layer, Cell c) {
  const auto id = map.Layer(layer).Get(c);
  return id ? map.tileSet->Get(*id).name : "-";
}

// The pairs fit -1 - row, which is its own inverse: 21 gives -22 and -22 gives 21. Plain negation
// would be off by one, as the grid's row 0 lies just above the origin and the editor's row 0 just
// below it.
TEST(TiledRowsTest, EditorRowsCountDownFromTheRowBelowTheOrigin) {
  EXPECT_EQ(TiledRowOfCellRow(0), -1);
  EXPECT_EQ(TiledRowOfCellRow(-1), 0);
  EXPECT_EQ(TiledRowOfCellRow(-9), 8);
  EXPECT_EQ(TiledRowOfCellRow(21), -22);
  // The two ends of the range map onto each other, so neither direction may overflow on the way.
  for (std::int32_t y : {-9, -1, 0, 3, std::numeric_limits<std::int32_t>::min(),
                         std::numeric_limits<std::int32_t>::max()}) {
    EXPECT_EQ(CellRowOfTiledRow(TiledRowOfCellRow(y)), y);
  }
}

// The fixture was written in the editor's coordinates; the cells read back in the grid's.
TEST(TiledMapTest, LoadsLayersAtNegativeCellsAcrossChunks) {
  const TiledMap map = TiledMap::Load(kFixtures + "level.tmj");
  EXPECT_EQ(map.LayerNames(), (std::vector<std::string>{"BrickMap", "SteelMap"}));
  EXPECT_EQ(map.tileWidth, 8);
  EXPECT_EQ(map.tileSetSource, "tiles.tsj");

  const struct {
    Cell cell;
    const char* tile;
  } bricks[] = {
      {{-1, -1, 0}, "GrassBrick"},     // editor (-1, 0)
      {{0, 0, 0}, "GrassBrick"},       // editor (0, -1)
      {{-12, -9, 0}, "GrassBrick"},    // editor (-12, 8)
      {{11, -9, 0}, "IceBrick"},       // editor (11, 8)
      {{5, 3, 0}, "ConveyorLeftIce"},  // editor (5, -4)
      {{-17, 16, 0}, "GrassBrick"},    // editor (-17, -17), last cell of its chunk
      {{0, -1, 0}, "-"},
      {{-1, 0, 0}, "-"},
  };
  for (const auto& b : bricks) {
    EXPECT_EQ(NameAt(map, "BrickMap", b.cell), b.tile) << b.cell.x << ", " << b.cell.y;
  }
  EXPECT_EQ(map.Layer("BrickMap").Count(), 6u);
  // Columns -17 to 11 make 29 and rows -9 to 16 make 26.
  EXPECT_EQ(map.Layer("BrickMap").CellBounds(), (CellBox{{-17, -9, 0}, {29, 26, 1}}));
  std::vector<std::int32_t> steel;
  for (const RowEntry& e : map.Layer("SteelMap").Row(-9)) steel.push_back(e.x);
  EXPECT_EQ(steel, (std::vector<std::int32_t>{-14, -13, 12, 13}));
}

TEST(TiledTileSetTest, ReadsNamesSpritesAndAnimations) {
  const TiledTileSet set = TiledTileSet::Load(kFixtures + "tiles.tsj");
  EXPECT_EQ(set.tiles.Count(), 8u);
  EXPECT_EQ(set.sheet.SheetName(), "tiles");
  EXPECT_EQ(set.tiles.FindByName("GrassBrick")->sprite, "tiles/GrassBrick");  // from its name
  EXPECT_EQ(set.tiles.FindByName("IceBrick")->sprite, "blocks/ice");          // its own property
  EXPECT_EQ(set.tiles.Get(6).sprite, "");                                     // a blank tile
  const Tile* belt = set.tiles.FindByName("ConveyorLeftIce");
  ASSERT_TRUE(belt && belt->animation);
  // Repeated sprites stay separate frames; dropping the doubles would shorten the loop and change
  // its timing.
  EXPECT_EQ(belt->animation->frames,
            (std::vector<std::string>{"tiles/conveyor_a", "tiles/conveyor_b", "tiles/conveyor_a",
                                      "tiles/conveyor_a"}));
  // The file stores a duration for each frame, the tile a speed: 1000 / 125 = 8 frames a second.
  EXPECT_FLOAT_EQ(belt->animation->speed, 8.0f);  // 125 ms a frame
  // Tile 5 sits in column 1 of row 1, which means four tiles of 8 pixels to a row, without gaps.
  EXPECT_EQ(set.sheet.RectOf(5), (TileSheet::PixelRect{8, 8, 8, 8}));
}

TEST(TiledMapTest, SaveAndLoadGiveTheSameLayersAndKeepTheAuthorsFields) {
  const std::string dir = ScratchDir();
  const TiledMap loaded = TiledMap::Load(kFixtures + "level.tmj");
  // The saved map still names "tiles.tsj" beside itself, so loading it again needs the tile set in
  // the same folder.
  fs::copy_file(kFixtures + "tiles.tsj", dir + "tiles.tsj");
  loaded.Save(dir + "level.tmj");

  const TiledMap again = TiledMap::Load(dir + "level.tmj");
  EXPECT_EQ(again.LayerNames(), loaded.LayerNames());
  EXPECT_EQ(again.Layer("BrickMap"), loaded.Layer("BrickMap"));
  EXPECT_EQ(again.Layer("SteelMap"), loaded.Layer("SteelMap"));

  const Json doc = ReadJson(dir + "level.tmj");
  EXPECT_EQ(doc["properties"][0]["value"], "level desk");
  EXPECT_EQ(doc["editorsettings"]["chunksize"]["width"], 16);
  // LayerNames lists the two tile layers only; the third entry is the object layer, carried
  // through the save unread.
  ASSERT_EQ(doc["layers"].size(), 3u);
  EXPECT_EQ(doc["layers"][1]["name"], "Notes");  // the object layer stays where it was
  EXPECT_EQ(doc["layers"][0]["properties"][0]["value"], "floor rows");
  // Ids are kept, not dealt out anew by position, which would give 3 here.
  EXPECT_EQ(doc["layers"][2]["id"], 2);
  EXPECT_EQ(doc["nextlayerid"], 4);

  // Saving what was loaded from our own file changes nothing.
  again.Save(dir + "level2.tmj");
  // Compared as text, so a change in field order or number format would show too. A save without
  // edits must leave no difference in version control.
  EXPECT_EQ(ReadText(dir + "level2.tmj"), ReadText(dir + "level.tmj"));
}

TEST(TiledMapTest, MapMadeInCodeStoresRowsInTheEditorsChunks) {
  const std::string dir = ScratchDir();
  TiledTileSet::Load(kFixtures + "tiles.tsj").Save(dir + "tiles.tsj");

  TileLayer belt;
  belt.Set({0, 0, 0}, 2);
  belt.Set({0, -1, 0}, 0);
  belt.Set({-29, 21, 0}, 1);
  // A far cell makes the layer's extent huge. Storage has to follow the used chunks, as an array
  // over the whole extent would hold billions of cells.
  belt.Set({-100000, -70000, 0}, 5);
  TiledMap map;
  map.SetLayer("ConveyorLeftBrick", belt);
  // A layer without cells is still written, with an empty list of chunks, so that its name
  // survives the round trip.
  map.SetLayer("SteelVertical", TileLayer{});
  map.Save(dir + "new.tmj");

  const Json doc = ReadJson(dir + "new.tmj");
  EXPECT_EQ(doc["infinite"], true);
  EXPECT_EQ(doc["tilesets"][0]["source"], "tiles.tsj");
  const Json& layer = doc["layers"][0];
  EXPECT_EQ(layer["name"], "ConveyorLeftBrick");
  EXPECT_EQ(layer["id"], 1);
  EXPECT_EQ(doc["layers"][1]["id"], 2);
  EXPECT_EQ(doc["layers"][1]["chunks"], Json::array());
  // Cell (0, 0) is editor row -1, the bottom row of the chunk above the origin; cell (0, -1) is
  // editor row 0, the top row of the chunk below it. Chunks come top row first.
  const Json& chunks = layer["chunks"];
  // Four cells in four different chunks. Each chunk is 16 by 16 and starts at a multiple of 16,
  // rounded down also for negative places.
  ASSERT_EQ(chunks.size(), 4u);
  EXPECT_EQ(chunks[0]["x"], -32);
  EXPECT_EQ(chunks[0]["y"], -32);
  // Within the chunk that starts at (-32, -32), editor cell (-29, -22) is column 3 of row 10, and
  // data runs row by row.
  EXPECT_EQ(chunks[0]["data"][10 * 16 + 3], 2);  // editor (-29, -22); gid = id + 1
  EXPECT_EQ(chunks[1]["x"], 0);
  EXPECT_EQ(chunks[1]["y"], -16);
  // Editor row -1 is row 15 of the chunk that starts at -16. The value is tile id 2 plus 1,
  // because 0 stands for an empty cell in the file.
  EXPECT_EQ(chunks[1]["data"][15 * 16], 3);
  EXPECT_EQ(chunks[2]["y"], 0);
  EXPECT_EQ(chunks[2]["data"][0], 1);
  // -100000 is itself a multiple of 16, so the chunk starts exactly at the cell.
  EXPECT_EQ(chunks[3]["x"], -100000);
  // 69999 rounds down to 4374 * 16 = 69984.
  EXPECT_EQ(chunks[3]["y"], 69984);  // editor row 69999
  EXPECT_EQ(layer["startx"], -100000);
  EXPECT_EQ(layer["starty"], -32);
  // From the top edge at -32 to the end of the last chunk at 69984 + 16, so 70032 rows.
  EXPECT_EQ(layer["height"], 69984 + 16 + 32);

  const TiledMap back = TiledMap::Load(dir + "new.tmj");
  EXPECT_EQ(back.Layer("ConveyorLeftBrick"), belt);
  EXPECT_TRUE(back.Layer("SteelVertical").Empty());
}

TEST(TiledTileSetTest, SaveAndLoadKeepTilesAnimationsAndForeignFields) {
  const std::string dir = ScratchDir();
  TiledTileSet set = TiledTileSet::Load(kFixtures + "tiles.tsj");
  set.Save(dir + "tiles.tsj");
  const TiledTileSet again = TiledTileSet::Load(dir + "tiles.tsj");
  EXPECT_EQ(again.tiles, set.tiles);
  EXPECT_EQ(again.sheet.image, "../sprites/tiles.png");

  const Json doc = ReadJson(dir + "tiles.tsj");
  const Json& tiles = doc["tiles"];
  // Entries are looked up by position below. Position and id agree only up to tile 5, because tile
  // 6 is left out.
  ASSERT_EQ(tiles.size(), 7u);  // the blank tile 6 needs no entry
  EXPECT_EQ(tiles[0]["type"], "brick");
  EXPECT_EQ(tiles[0]["properties"][1]["name"], "solid");
  // The last frame shows tile 7, which shares tile 3's sprite: the author's choice is kept.
  EXPECT_EQ(tiles[2]["animation"][3]["tileid"], 7);
  EXPECT_EQ(tiles[1]["properties"].size(), 1u);  // no "sprite" where the name gives it

  // An animation set in code: frames are found by sprite, durations come from the speed.
  Tile belt = set.tiles.Get(2);
  // At 6 frames a second a frame lasts 166.67 ms, stored as 167. Tiles 4 and 5 are the ones that
  // show these two sprites.
  belt.animation = TileAnimation{{"tiles/conveyor_b", "blocks/ice"}, 6};
  set.tiles.Replace(belt);
  set.Save(dir + "tiles.tsj");
  const Json changed = ReadJson(dir + "tiles.tsj");
  EXPECT_EQ(changed["tiles"][2]["animation"],
            Json::parse(R"([{"duration": 167, "tileid": 4}, {"duration": 167, "tileid": 5}])"));
  const TiledTileSet reread = TiledTileSet::Load(dir + "tiles.tsj");
  // The rounding to whole milliseconds costs a little: 1000 / 167 is about 5.988, hence the
  // tolerance.
  EXPECT_NEAR(reread.tiles.Get(2).animation->speed, 6.0f, 0.02f);
  reread.Save(dir + "again.tsj");
  // The loss happens once only: 5.988 frames a second rounds to 167 ms again, so a second save
  // writes the same text.
  EXPECT_EQ(ReadText(dir + "again.tsj"), ReadText(dir + "tiles.tsj"));
}

// Runs the action and looks for each part in the error's text. Only std::runtime_error is caught:
// a JSON library exception or a std::out_of_range that slips through unwrapped fails the test. The
// list of parts must not be empty, as its first entry is used in the failure message.
void ExpectError(const std::function<void()>& action, const std::vector<std::string>& parts) {
  try {
    action();
    ADD_FAILURE() << "no error; expected one mentioning " << parts.front();
  } catch (const std::runtime_error& e) {
    for (const std::string& part : parts) {
      EXPECT_NE(std::string(e.what()).find(part), std::string::npos)
          << "\"" << e.what() << "\" does not mention " << part;
    }
  }
}

TEST(TiledMapTest, BadFilesFailWithTheFileAndTheFault) {
  const struct {
    const char* file;
    std::vector<std::string> parts;
  } cases[] = {
      {"bad_json.tmj", {"bad_json.tmj", "not valid JSON", "line 5"}},
      {"unknown_tile.tmj",
       {"unknown_tile.tmj", "layer \"BrickMap\" cell (-1, -4)", "unknown tile id 42", "1 to 8"}},
      {"flipped_tile.tmj", {"flipped_tile.tmj", "cell (-1, -4)", "flipped"}},
      {"fixed_size.tmj", {"fixed_size.tmj", "infinite"}},
      {"missing_tileset.tmj", {"missing_tileset.tmj", "tile set", "missing.tsj", "cannot be read"}},
      {"no_such_map.tmj", {"no_such_map.tmj", "cannot be read: No such file"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    ExpectError([&] { TiledMap::Load(kFixtures + c.file); }, c.parts);
  }
  ExpectError([] { TiledTileSet::Load(kFixtures + "bad_frame.tsj"); },
              {"bad_frame.tsj", "tile 0 (\"ConveyorRightDirt\")", "frame 0", "no sprite"});
  ExpectError([] { TiledTileSet::Load(kFixtures + "level.tmj"); }, {"level.tmj", "not a tile set"});
}

// Hand-edited numbers and types: each fails naming the file and the field, never wrapping a number
// into range, never trying to allocate for it.
TEST(TiledMapTest, EditedFieldsOutOfRangeOrOfTheWrongTypeNameTheField) {
  const std::string dir = ScratchDir();
  fs::copy_file(kFixtures + "tiles.tsj", dir + "tiles.tsj");
  Json map = ReadJson(kFixtures + "fixed_size.tmj");
  map["infinite"] = true;
  map["layers"][0]["chunks"][0]["data"] = {1, 0, 0, 2};
  const Json set = ReadJson(kFixtures + "tiles.tsj");
  const struct {
    const char* what;
    bool inTileSet;
    Json::json_pointer at;
    Json value;
    std::vector<std::string> parts;
  } cases[] = {
      {"chunk x near the 64-bit limit",
       false,
       Json::json_pointer("/layers/0/chunks/0/x"),
       Json(9223372036854775800LL),
       {"chunk", "\"x\""}},
      {"chunk width beyond 32 bits",
       false,
       Json::json_pointer("/layers/0/chunks/0/width"),
       Json(4294967297LL),
       {"\"width\"", "4294967297"}},
      {"tile id beyond 64 bits",
       false,
       Json::json_pointer("/layers/0/chunks/0/data/0"),
       Json(18446744073709551615ULL),
       {"18446744073709551615", "not a tile id"}},
      {"tile width beyond 32 bits",
       false,
       Json::json_pointer("/tilewidth"),
       Json(4294967297LL),
       {"\"tilewidth\"", "4294967297"}},
      {"orientation not a text",
       false,
       Json::json_pointer("/orientation"),
       Json(5),
       {"\"orientation\"", "not a text"}},
      {"infinite not true or false",
       false,
       Json::json_pointer("/infinite"),
       Json("yes"),
       {"\"infinite\"", "not true or false"}},
      {"layer type not a text",
       false,
       Json::json_pointer("/layers/0/type"),
       Json(1),
       {"\"type\"", "not a text"}},
      {"encoding not a text",
       false,
       Json::json_pointer("/layers/0/encoding"),
       Json::array(),
       {"layer \"BrickMap\"", "\"encoding\"", "not a text"}},
      {"tile count of 2^31 - 1",
       true,
       Json::json_pointer("/tilecount"),
       Json(2147483647),
       {"tiles.tsj", "\"tilecount\"", "2147483647"}},
      {"columns beyond 32 bits",
       true,
       Json::json_pointer("/columns"),
       Json(4294967297LL),
       {"tiles.tsj", "\"columns\"", "4294967297"}},
      {"tile set name not a text",
       true,
       Json::json_pointer("/name"),
       Json(3),
       {"tiles.tsj", "\"name\"", "not a text"}},
      {"property name not a text",
       true,
       Json::json_pointer("/tiles/0/properties/0/name"),
       Json(7),
       {"tiles.tsj", "\"name\"", "not a text"}},
      // 0 and up are unsigned to the JSON library: the lower end holds for them too.
      {"first tile id 0",
       false,
       Json::json_pointer("/tilesets/0/firstgid"),
       Json(0),
       {"\"firstgid\" is 0, outside 1 to"}},
      {"columns 0", true, Json::json_pointer("/columns"), Json(0), {"\"columns\" is 0, outside 1"}},
      // A file that never ends is not read.
      {"the tile set a device",
       false,
       Json::json_pointer("/tilesets/0/source"),
       Json("/dev/zero"),
       {"/dev/zero", "cannot be read: is not a regular file"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Json m = map, t = set;
    (c.inTileSet ? t : m)[c.at] = c.value;
    std::ofstream(dir + "map.tmj") << m.dump();
    std::ofstream(dir + "tiles.tsj") << t.dump();
    ExpectError([&] { TiledMap::Load(dir + "map.tmj"); }, {c.inTileSet ? "tiles.tsj" : "map.tmj"});
    ExpectError([&] { TiledMap::Load(dir + "map.tmj"); }, c.parts);
  }
}

TEST(TiledMapTest, MissingLayersAndUnsavableTilesAreErrors) {
  const std::string dir = ScratchDir();
  TiledMap map = TiledMap::Load(kFixtures + "level.tmj");
  ExpectError([&] { map.Layer("ConveyorRightBrick"); },
              {"level.tmj", "no tile layer named \"ConveyorRightBrick\""});

  // A layer knows nothing of the tile set and takes the id; the mismatch can only be found when
  // the map is saved.
  map.Layer("SteelMap").Set({-3, 2, 0}, 8);  // the tile set has ids 0 to 7
  ExpectError([&] { map.Save(dir + "out.tmj"); },
              {"out.tmj", "layer \"SteelMap\" cell (-3, 2)", "tile id 8"});

  TiledTileSet set = TiledTileSet::Load(kFixtures + "tiles.tsj");
  Tile belt = set.tiles.Get(2);
  // Frames are stored as tile ids found by sprite, so a sprite that no tile shows cannot be
  // written. Replace accepts it, and Save reports it with the tile's name.
  belt.animation->frames.push_back("tiles/missing");
  set.tiles.Replace(belt);
  ExpectError(
      [&] { set.Save(dir + "out.tsj"); },
      {"out.tsj", "\"ConveyorLeftIce\"", "\"tiles/missing\" is not the sprite of any tile"});
}

}  // namespace
}  // namespace engine::tiles
