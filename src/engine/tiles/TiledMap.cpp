/*
 * Converts between map files cut into chunks and named tile layers on the game's grid. Loading
 * parses the document, loads the tile set it names, then turns each stored id into a tile id at a
 * grid cell, checking it against that set; the original document is kept as text. Saving starts
 * from that text, overwrites the fields this class owns and rebuilds the chunks from the layers,
 * so unknown fields survive a round trip. Layers are matched to their old JSON entries by name,
 * which is why names must be unique. Rows are mirrored in both directions, while columns carry
 * over unchanged.
 */
#include "engine/tiles/TiledMap.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>

#include "engine/tiles/TiledJson.h"
#include "engine/tiles/TiledRows.h"
#include "engine/tiles/TiledTileSet.h"

namespace engine::tiles {
namespace {

using tiled::FileError;
using tiled::IntField;
using tiled::Json;
using tiled::Quoted;

using tiled::kEditorVersion;
using tiled::kVersion;
constexpr std::int64_t kChunkSize = 16;  // the editor's default chunk size
// The top bits of a stored tile id say how the tile is flipped or rotated.
constexpr std::uint32_t kTurnFlags = 0xF0000000u;

// Rounds down to a multiple of 16 for negative values as well. Plain division rounds toward zero,
// so -1 gives q = 0, and as 0 > -1 the result is -16; -16 stays -16, -17 gives -32, and 17 gives
// 16.
std::int64_t FloorToChunk(std::int64_t v) {
  const std::int64_t q = v / kChunkSize;
  return (q * kChunkSize > v ? q - 1 : q) * kChunkSize;
}

int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  // -1 cannot be a real digit value, so the caller can use it to report a bad character.
  return -1;
}

// Uncompressed base64 tile data: little-endian 32-bit ids.
std::vector<std::int64_t> DecodeBase64(const std::string& text, const std::string& file,
                                       const std::string& where) {
  // Six bits enter the buffer per character and a byte leaves as soon as eight are waiting.
  // "AQAAAA==" gives the bytes 1, 0, 0, 0 and so the id 1; the four bits left at the end are
  // padding and are dropped.
  std::vector<unsigned char> bytes;
  std::uint32_t buffer = 0;
  int bits = 0;
  for (char c : text) {
    if (c == '=' || c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
    const int v = Base64Value(c);
    if (v < 0) throw FileError(file, where + ": tile data is not valid base64");
    // Bits shifted out at the top were already emitted: at most six are still waiting when a new
    // character arrives, so 32 bits are enough.
    buffer = (buffer << 6) | static_cast<std::uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes.push_back(static_cast<unsigned char>((buffer >> bits) & 0xFFu));
    }
  }
  if (bytes.size() % 4 != 0) throw FileError(file, where + ": tile data is not whole 32-bit ids");
  std::vector<std::int64_t> ids(bytes.size() / 4);
  for (std::size_t i = 0; i < ids.size(); ++i) {
    // The top byte is widened as unsigned, so an id with its highest bit set becomes a large
    // positive number instead of a negative one, and its turn bits are still there for ReadChunk
    // to test.
    ids[i] = static_cast<std::int64_t>(bytes[4 * i] | (bytes[4 * i + 1] << 8) |
                                       (bytes[4 * i + 2] << 16) |
                                       (static_cast<std::uint32_t>(bytes[4 * i + 3]) << 24));
  }
  return ids;
}

std::vector<std::int64_t> ChunkIds(const Json& chunk, const Json& layer, const std::string& file,
                                   const std::string& layerWhere, const std::string& where) {
  // The ids belong to the chunk but their encoding is declared on the layer, so errors about the
  // data name the chunk, and a wrongly typed encoding or compression field is reported against the
  // layer.
  const Json& data = tiled::Field(chunk, "data", file, where);
  const std::string encoding = tiled::OptionalString(layer, "encoding", "csv", file, layerWhere);
  if (encoding == "base64") {
    const std::string compression =
        tiled::OptionalString(layer, "compression", "", file, layerWhere);
    // Tested before the data is decoded; otherwise compressed bytes would be read as ids and
    // produce misleading errors about unknown tiles.
    if (!compression.empty()) {
      throw FileError(file, where + ": tile data is compressed (" + compression +
                                "); save the map with the CSV tile layer format");
    }
    if (!data.is_string()) throw FileError(file, where + ": base64 tile data is not a text");
    return DecodeBase64(data.get<std::string>(), file, where);
  }
  if (encoding != "csv") throw FileError(file, where + ": unknown tile data encoding " + encoding);
  if (!data.is_array()) throw FileError(file, where + ": tile data is not a list");
  std::vector<std::int64_t> ids;
  ids.reserve(data.size());
  for (const Json& v : data) {
    if (!v.is_number_integer()) throw FileError(file, where + ": tile data holds a non-integer");
    // Beyond the signed 64-bit range: not a tile id either, and kept from wrapping.
    if (v.is_number_unsigned() &&
        v.get<std::uint64_t>() > std::numeric_limits<std::uint32_t>::max())
      throw FileError(file, where + ": tile " + v.dump() + " is not a tile id");
    // Negative numbers pass through here and are refused in ReadChunk, where the cell is known and
    // can be named in the message.
    ids.push_back(v.get<std::int64_t>());
  }
  return ids;
}

std::string CellText(std::int64_t x, std::int64_t y) {
  return "cell (" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

// Copies one chunk into the layer, turning each position in its row-by-row list into a grid cell.
// The map's firstGid and tileSet must be set before the call, since every non-empty id is checked
// against them.
void ReadChunk(const Json& chunk, const Json& layer, const std::string& layerWhere,
               const TiledMap& map, const std::string& tileSetFile, const std::string& file,
               TileLayer& out) {
  // Cells are 32-bit on the grid, and editor rows map onto grid rows one to one within it.
  constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min() + 1;
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max() - 1;
  const std::int64_t cx = IntField(chunk, "x", file, layerWhere + " chunk", kMin, kMax);
  const std::int64_t cy = IntField(chunk, "y", file, layerWhere + " chunk", kMin, kMax);
  const std::string where =
      layerWhere + " chunk at (" + std::to_string(cx) + ", " + std::to_string(cy) + ")";
  // A width of 0 is allowed: the size check below then demands an empty list, so the loop that
  // divides by the width does not run.
  const std::int64_t w = IntField(chunk, "width", file, where, 0, kMax);
  const std::int64_t h = IntField(chunk, "height", file, where, 0, kMax);
  // The sums are made in 64 bits and cannot overflow. Once they pass, every column and row of the
  // chunk fits the 32-bit casts below.
  if (cx + w > kMax || cy + h > kMax) {
    throw FileError(file, where + ": chunk lies outside the grid");
  }
  const std::vector<std::int64_t> ids = ChunkIds(chunk, layer, file, layerWhere, where);
  if (static_cast<std::int64_t>(ids.size()) != w * h) {
    throw FileError(file, where + ": holds " + std::to_string(ids.size()) + " tiles instead of " +
                              std::to_string(w * h));
  }
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const std::int64_t gid = ids[i];
    // Id 0 is the format's mark for an empty cell, so nothing is stored for it.
    if (gid == 0) continue;
    // For a chunk at (-16, 0) that is 16 wide, entry 17 lies at column -16 + 1 = -15 and editor
    // row 1, which is grid row -2.
    const std::int64_t col = cx + static_cast<std::int64_t>(i) % w;
    const auto row = static_cast<std::int32_t>(cy + static_cast<std::int64_t>(i) / w);
    const Cell cell{static_cast<std::int32_t>(col), CellRowOfTiledRow(row), 0};
    const std::string at = layerWhere + " " + CellText(cell.x, cell.y);
    if (gid < 0 || gid > std::numeric_limits<std::uint32_t>::max()) {
      throw FileError(file, at + ": tile " + std::to_string(gid) + " is not a tile id");
    }
    // Tested before the range check, so a turned tile gets this message and not one about an
    // unknown, very large id.
    if (static_cast<std::uint32_t>(gid) & kTurnFlags) {
      throw FileError(file, at + ": the tile is flipped or rotated, which the game does not draw");
    }
    // With firstGid 1 and a set of 4 tiles, ids 1 to 4 become tiles 0 to 3, and 5 is refused.
    const std::int64_t local = gid - static_cast<std::int64_t>(map.firstGid);
    if (local < 0 || local >= static_cast<std::int64_t>(map.tileSet->Count())) {
      throw FileError(file, at + ": unknown tile id " + std::to_string(gid) + "; the tile set " +
                                tileSetFile + " has ids " + std::to_string(map.firstGid) + " to " +
                                std::to_string(map.firstGid + map.tileSet->Count() - 1));
    }
    out.Set(cell, static_cast<TileId>(local));
  }
}

// Carries the layers beside the map because TiledMap's own list is private and Parse is a free
// function; TiledMap::Load moves them in.
struct Parsed {
  TiledMap map;
  std::vector<std::pair<std::string, TileLayer>> layers;
};

// Checks run from the map as a whole to its tile set and then its layers. The tile set has to be
// loaded before any layer, because ReadChunk compares ids with its tile count.
Parsed Parse(const Json& doc, const std::string& file) {
  const std::string where = "map";
  if (!doc.is_object()) throw FileError(file, "is not a map (not a JSON object)");
  // A missing type is accepted; only a different one is refused.
  if (doc.contains("type") && doc["type"] != "map") {
    throw FileError(file, "is not a map (type " + doc["type"].dump() + ")");
  }
  const std::string orientation =
      tiled::OptionalString(doc, "orientation", "orthogonal", file, where);
  if (orientation != "orthogonal") {
    throw FileError(file, "is an " + orientation + " map; the game's maps are orthogonal");
  }
  // A file that does not mention "infinite" counts as fixed-size and is refused.
  if (!tiled::OptionalBool(doc, "infinite", false, file, where)) {
    throw FileError(file,
                    "is a fixed-size map; make it infinite (map properties) so cells may lie at "
                    "negative coordinates");
  }
  Parsed out;
  TiledMap& map = out.map;
  constexpr std::int64_t kIntMax = std::numeric_limits<int>::max();
  map.tileWidth = static_cast<int>(IntField(doc, "tilewidth", file, where, 0, kIntMax));
  map.tileHeight = static_cast<int>(IntField(doc, "tileheight", file, where, 0, kIntMax));

  const Json& sets = tiled::Field(doc, "tilesets", file, where);
  if (!sets.is_array() || sets.size() != 1) {
    throw FileError(file, "must use exactly one tile set, not " +
                              std::to_string(sets.is_array() ? sets.size() : 0));
  }
  if (!sets[0].contains("source")) {
    throw FileError(file, "its tile set is embedded; export it to a .tsj file and use that");
  }
  map.tileSetSource = tiled::StringField(sets[0], "source", file, "tile set");
  const std::int64_t firstGid = IntField(sets[0], "firstgid", file, "tile set", 1, kTurnFlags - 1);
  map.firstGid = static_cast<TileId>(firstGid);
  // The source is relative to the map's own directory: "../tiles.tsj" in "levels/one.tmj" opens
  // "levels/../tiles.tsj". A leading slash makes it absolute.
  const std::string tileSetFile = map.tileSetSource.starts_with('/')
                                      ? map.tileSetSource
                                      : tiled::DirectoryOf(file) + map.tileSetSource;
  try {
    // The error is caught and thrown again so that the message names both files, the map first and
    // then the tile set with its own fault.
    map.tileSet = std::make_shared<const TileSet>(TiledTileSet::Load(tileSetFile).tiles);
  } catch (const std::runtime_error& e) {
    throw FileError(file, std::string("in its tile set: ") + e.what());
  }

  const Json& layers = tiled::Field(doc, "layers", file, where);
  if (!layers.is_array()) throw FileError(file, "\"layers\" is not a list");
  for (const Json& layer : layers) {
    // Other kinds of layer are not read into the map. They live on in the saved document text,
    // from which Save copies them back.
    if (tiled::OptionalString(layer, "type", "", file, "layer") != "tilelayer") continue;
    const std::string name = tiled::StringField(layer, "name", file, "tile layer");
    const std::string layerWhere = "layer " + Quoted(name);
    // Lookups and Save find layers by name alone, so a second layer of the same name could never
    // be reached.
    for (const auto& [other, cells] : out.layers) {
      if (other == name) throw FileError(file, "has two tile layers named " + Quoted(name));
    }
    if (!layer.contains("chunks")) throw FileError(file, layerWhere + ": has no chunks");
    const Json& chunks = layer["chunks"];
    if (!chunks.is_array()) throw FileError(file, layerWhere + ": \"chunks\" is not a list");
    // All chunks of a layer feed one TileLayer. An empty chunk list is fine and gives an empty
    // layer that keeps its name.
    TileLayer cells;
    for (const Json& chunk : chunks) {
      ReadChunk(chunk, layer, layerWhere, map, tileSetFile, file, cells);
    }
    out.layers.emplace_back(name, std::move(cells));
  }
  return out;
}

// The layer's chunks: editor-space squares of kChunkSize, listed top row first, left to right.
Json LayerChunks(const TileLayer& cells, const TiledMap& map, const std::string& file,
                 const std::string& name, Json& layerOut) {
  // Keyed by (row, column) of the chunk's corner, so walking the sorted map gives the order
  // promised above. Only chunks that hold at least one cell are created.
  std::map<std::pair<std::int64_t, std::int64_t>, std::vector<std::uint32_t>> chunks;
  cells.ForEachCell([&](const Cell& c, TileId tile) {
    // Skipped when the map has no tile set, as for one built in code.
    if (map.tileSet && tile >= map.tileSet->Count()) {
      throw FileError(file, "layer " + Quoted(name) + " " + CellText(c.x, c.y) + ": tile id " +
                                std::to_string(tile) + " is not in the tile set");
    }
    // Added in 64 bits, so a huge tile id cannot wrap around to a small valid one.
    const std::uint64_t gid = static_cast<std::uint64_t>(map.firstGid) + tile;
    if (gid >= kTurnFlags) {
      throw FileError(file, "layer " + Quoted(name) + " " + CellText(c.x, c.y) + ": tile id " +
                                std::to_string(tile) + " is too large to store");
    }
    const std::int64_t col = c.x;
    const std::int64_t row = TiledRowOfCellRow(c.y);
    // Grid cell (-1, -1) is editor row 0, column -1. Its chunk key is (0, -16) and its index 0 *
    // 16 + 15 = 15, the end of the chunk's first row.
    const auto key = std::make_pair(FloorToChunk(row), FloorToChunk(col));
    auto& data = chunks[key];
    // A new chunk starts as 256 zeros, so cells that are never visited read back as empty.
    if (data.empty()) data.assign(kChunkSize * kChunkSize, 0);
    data[static_cast<std::size_t>((row - key.first) * kChunkSize + (col - key.second))] =
        static_cast<std::uint32_t>(gid);
  });
  Json list = Json::array();
  std::int64_t minX = 0, minY = 0, maxX = 0, maxY = 0;  // chunk bounds, end exclusive
  for (const auto& [key, data] : chunks) {
    const auto [y, x] = key;
    // The first chunk sets the bounds outright; merging it with the initial zeros would stretch
    // them to the origin for a layer lying far from it.
    if (list.empty()) {
      minX = x, minY = y, maxX = x + kChunkSize, maxY = y + kChunkSize;
    } else {
      minX = std::min(minX, x), minY = std::min(minY, y);
      maxX = std::max(maxX, x + kChunkSize), maxY = std::max(maxY, y + kChunkSize);
    }
    list.push_back(
        {{"data", data}, {"height", kChunkSize}, {"width", kChunkSize}, {"x", x}, {"y", y}});
  }
  // Chunks at x = -16 and x = 16 give startx -16 and width 32 - (-16) = 48. A layer without cells
  // gets zero for all four.
  layerOut["startx"] = minX;
  layerOut["starty"] = minY;
  layerOut["width"] = maxX - minX;
  layerOut["height"] = maxY - minY;
  return list;
}

}  // namespace

TiledMap TiledMap::Load(const std::string& path) {
  const Json doc = tiled::ReadJsonFile(path);
  // Errors thrown by Parse already name the file and pass straight through. The handler is for the
  // JSON library's own exceptions, raised where a value has an unexpected shape, and adds the file
  // name to them.
  try {
    Parsed parsed = Parse(doc, path);
    parsed.map.path_ = path;
    parsed.map.document_ = doc.dump();
    parsed.map.layers_ = std::move(parsed.layers);
    // The move is spelled out because a member of a local object is copied on return otherwise.
    return std::move(parsed.map);
  } catch (const Json::exception& e) {
    throw FileError(path, e.what());
  }
}

void TiledMap::Save(const std::string& path) const {
  // Fields set without a condition below belong to this class and replace what was loaded; those
  // guarded by contains() are only defaults for when the document lacks them.
  Json doc = document_.empty() ? Json::object() : Json::parse(document_);
  doc["type"] = "map";
  doc["version"] = kVersion;
  if (!doc.contains("tiledversion")) doc["tiledversion"] = kEditorVersion;
  doc["orientation"] = "orthogonal";
  if (!doc.contains("renderorder")) doc["renderorder"] = "right-down";
  if (!doc.contains("compressionlevel")) doc["compressionlevel"] = -1;
  if (!doc.contains("nextobjectid")) doc["nextobjectid"] = 1;
  doc["infinite"] = true;
  doc["tilewidth"] = tileWidth;
  doc["tileheight"] = tileHeight;
  doc["tilesets"] = Json::array({{{"firstgid", firstGid}, {"source", tileSetSource}}});

  // A copy, because doc["layers"] is replaced further down while the old entries are still the
  // source for the new ones.
  const Json old =
      doc.contains("layers") && doc["layers"].is_array() ? doc["layers"] : Json::array();
  std::int64_t nextId = doc.contains("nextlayerid") && doc["nextlayerid"].is_number_integer()
                            ? doc["nextlayerid"].get<std::int64_t>()
                            : 1;
  // New ids must not meet existing ones even if the stored counter lags: with ids 3 and 7 and a
  // counter of 5, the next id is 8.
  for (const Json& layer : old) {
    if (layer.contains("id") && layer["id"].is_number_integer()) {
      nextId = std::max(nextId, layer["id"].get<std::int64_t>() + 1);
    }
  }

  // Takes the old entry by value and overwrites only what describes the cells, so an id, opacity
  // or custom property already there is kept. A layer without an id takes the next one from the
  // shared counter.
  auto write = [&](Json layer, const std::string& name, const TileLayer& cells) {
    if (!layer.contains("id")) layer["id"] = nextId++;
    layer["name"] = name;
    layer["type"] = "tilelayer";
    layer["x"] = 0;
    layer["y"] = 0;
    if (!layer.contains("opacity")) layer["opacity"] = 1;
    if (!layer.contains("visible")) layer["visible"] = true;
    // Chunks are written as plain number lists. If "encoding" stayed at "base64", ChunkIds would
    // expect text on the next load and refuse the file.
    layer.erase("data");
    layer.erase("encoding");
    layer.erase("compression");
    layer["chunks"] = LayerChunks(cells, *this, path, name, layer);
    return layer;
  };

  Json layers = Json::array();
  std::vector<bool> written(layers_.size(), false);
  for (const Json& layer : old) {
    if (layer.value("type", std::string()) != "tilelayer") {
      layers.push_back(layer);  // object and image layers are the author's business
      continue;
    }
    const std::string name = layer.value("name", std::string());
    // Old entries keep their place in the file. A tile layer whose name is no longer in layers_
    // finds no match and is left out, which is how a removal reaches the file.
    for (std::size_t i = 0; i < layers_.size(); ++i) {
      if (!written[i] && layers_[i].first == name) {
        layers.push_back(write(layer, name, layers_[i].second));
        written[i] = true;
        break;
      }
    }
  }
  // Whatever has no old entry follows at the end, in the order the layers were added.
  for (std::size_t i = 0; i < layers_.size(); ++i) {
    if (!written[i]) layers.push_back(write(Json::object(), layers_[i].first, layers_[i].second));
  }
  doc["layers"] = std::move(layers);
  // Stored after all layers are written, since writing them advances the counter.
  doc["nextlayerid"] = nextId;

  // The editor keeps an infinite map's size only as a starting view; new maps get their extent.
  if (!doc.contains("width") || !doc.contains("height")) {
    std::int64_t w = 1, h = 1;
    for (const Json& layer : doc["layers"]) {
      // Takes the largest width and the largest height separately: layers of 48 by 16 and 16 by 32
      // give 48 by 32. Both start at 1, so a map without cells is 1 by 1.
      w = std::max(w, layer.value("width", std::int64_t{0}));
      h = std::max(h, layer.value("height", std::int64_t{0}));
    }
    doc["width"] = w;
    doc["height"] = h;
  }
  // The cell checks in LayerChunks have all run by now, so a bad tile is reported before the
  // target is opened and truncated.
  tiled::WriteJsonFile(path, doc);
}

std::string TiledMap::Where() const {
  return path_.empty() ? std::string("new map") : path_;
}

// The pointer leads into the vector of layers and must not be kept across SetLayer or RemoveLayer.
TileLayer* TiledMap::FindMutable(std::string_view name) {
  for (auto& [n, layer] : layers_) {
    if (n == name) return &layer;
  }
  return nullptr;
}

const TileLayer* TiledMap::FindLayer(std::string_view name) const {
  for (const auto& [n, layer] : layers_) {
    if (n == name) return &layer;
  }
  return nullptr;
}

TileLayer& TiledMap::Layer(std::string_view name) {
  if (TileLayer* layer = FindMutable(name)) return *layer;
  throw FileError(Where(), "has no tile layer named " + Quoted(name));
}

const TileLayer& TiledMap::Layer(std::string_view name) const {
  if (const TileLayer* layer = FindLayer(name)) return *layer;
  throw FileError(Where(), "has no tile layer named " + Quoted(name));
}

// Replacing assigns in place, so the layer keeps its position and its address. Only adding a new
// name can move the others, when the vector grows.
TileLayer& TiledMap::SetLayer(const std::string& name, TileLayer layer) {
  if (TileLayer* existing = FindMutable(name)) return *existing = std::move(layer);
  return layers_.emplace_back(name, std::move(layer)).second;
}

// Erasing shifts the later layers down, so references to them end up on another layer or past the
// end. The old JSON entry remains in document_; adding the same name again before saving therefore
// picks up its old place and attributes.
bool TiledMap::RemoveLayer(std::string_view name) {
  const auto it = std::find_if(layers_.begin(), layers_.end(),
                               [&](const auto& entry) { return entry.first == name; });
  if (it == layers_.end()) return false;
  layers_.erase(it);
  return true;
}

std::vector<std::string> TiledMap::LayerNames() const {
  std::vector<std::string> names;
  for (const auto& [name, layer] : layers_) names.push_back(name);
  return names;
}

}  // namespace engine::tiles
