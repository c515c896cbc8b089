/*
 * Converts between a tile set file, one sheet image cut into tiles, and the game's tile list with
 * names, sprites and animations. Loading first gives every tile its name and sprite, then resolves
 * animation frames, which the file stores as tile ids and the game as sprite names. Saving does
 * the reverse on top of the document text kept from loading, so fields unknown to this code are
 * preserved. Both directions share DefaultSprite, which lets a sprite that follows from the sheet
 * and tile names go unwritten.
 */
#include "engine/tiles/TiledTileSet.h"

#include <cmath>
#include <limits>
#include <map>

#include "engine/tiles/TiledJson.h"

namespace engine::tiles {
namespace {

using tiled::FileError;
using tiled::IntField;
using tiled::Json;
using tiled::Quoted;

using tiled::kEditorVersion;
using tiled::kVersion;

// Gives tile 5 ("brick"), or just tile 5 when it has no name.
std::string Describe(TileId id, const std::string& name) {
  return "tile " + std::to_string(id) + (name.empty() ? "" : " (" + Quoted(name) + ")");
}

// A custom string property, or "" when the tile has none.
std::string StringProperty(const Json& entry, const char* key, const std::string& file,
                           const std::string& where) {
  // Checks the whole list first, because FindProperty passes over malformed entries and a broken
  // property would look like a missing one.
  if (entry.contains("properties")) {
    const Json& props = entry["properties"];
    if (!props.is_array()) throw FileError(file, where + ": \"properties\" is not a list");
    for (const Json& p : props) {
      if (!p.is_object() || !p.contains("name") || !p["name"].is_string())
        throw FileError(file, where + ": a property's \"name\" is not a text");
    }
  }
  const Json* v = tiled::FindProperty(entry, key);
  if (!v) return {};
  if (!v->is_string())
    throw FileError(file, where + ": property " + Quoted(key) + " is not a text");
  return v->get<std::string>();
}

// Far more tiles than any sheet of this game holds, and few enough to keep a name for each.
constexpr std::int64_t kMaxTiles = 1 << 16;

TiledTileSet Parse(const Json& doc, const std::string& file) {
  const std::string where = "tile set";
  if (!doc.is_object()) throw FileError(file, "is not a tile set (not a JSON object)");
  if (doc.contains("type") && doc["type"] != "tileset") {
    throw FileError(file, "is not a tile set (type " + doc["type"].dump() + ")");
  }
  // Asked before the image field is read, so a set made of separate images gets advice instead of
  // a plain "missing" error.
  if (!doc.contains("image")) {
    throw FileError(file,
                    "has no sheet image: tile sets made of separate images are not supported, "
                    "cut one sheet image into tiles");
  }
  TiledTileSet set;
  set.name = tiled::OptionalString(doc, "name", "", file, where);
  TileSheet& sheet = set.sheet;
  constexpr std::int64_t kIntMin = std::numeric_limits<int>::min();
  constexpr std::int64_t kIntMax = std::numeric_limits<int>::max();
  // The upper limit handed to IntField is what keeps the narrowing to int from losing anything.
  auto intField = [&](const char* key, std::int64_t min) {
    return static_cast<int>(IntField(doc, key, file, where, min, kIntMax));
  };
  sheet.image = tiled::StringField(doc, "image", file, where);
  sheet.imageWidth = intField("imagewidth", kIntMin);
  sheet.imageHeight = intField("imageheight", kIntMin);
  sheet.tileWidth = intField("tilewidth", kIntMin);
  sheet.tileHeight = intField("tileheight", kIntMin);
  sheet.columns = intField("columns", 1);
  sheet.margin = doc.contains("margin") ? intField("margin", kIntMin) : 0;
  sheet.spacing = doc.contains("spacing") ? intField("spacing", kIntMin) : 0;
  // The count sizes the vectors below, so its limit also bounds how much memory a file can ask
  // for.
  const std::int64_t count = IntField(doc, "tilecount", file, where, 0, kMaxTiles);

  // Names and sprites first: animation frames refer to other tiles by id.
  const Json noTiles = Json::array();
  // Both choices are named documents, so entries refers to them without a copy and the pointers
  // kept in entryOf stay good for the whole function.
  const Json& entries = doc.contains("tiles") ? doc["tiles"] : noTiles;
  if (!entries.is_array()) throw FileError(file, "\"tiles\" is not a list");
  // The file may list only some tiles. With a count of 4 and one entry for id 2, tiles 0, 1 and 3
  // still exist, with an empty name and sprite.
  std::vector<std::string> names(static_cast<std::size_t>(count)), sprites(names.size());
  std::vector<const Json*> entryOf(names.size(), nullptr);
  for (const Json& entry : entries) {
    const std::int64_t id = IntField(entry, "id", file, "tile entry");
    if (id < 0 || id >= count) {
      throw FileError(file, "tile entry with id " + std::to_string(id) + " is outside the set's " +
                                std::to_string(count) + " tiles");
    }
    // If an id is listed twice, the later entry replaces the earlier one.
    const auto i = static_cast<std::size_t>(id);
    const std::string what = "tile " + std::to_string(id);
    names[i] = StringProperty(entry, "name", file, what);
    sprites[i] = StringProperty(entry, "sprite", file, what);
    entryOf[i] = &entry;
  }
  // Tiles are added for every index in order, because the animation pass below looks them up by
  // that index as their id. The default sprite needs the sheet's image, which was read above.
  for (std::size_t i = 0; i < names.size(); ++i) {
    set.tiles.Add(names[i], sprites[i].empty() ? set.DefaultSprite(names[i]) : sprites[i]);
  }

  for (std::size_t i = 0; i < entryOf.size(); ++i) {
    if (!entryOf[i] || !entryOf[i]->contains("animation")) continue;
    const Json& frames = (*entryOf[i])["animation"];
    // Works on a copy and puts it back with Replace once the whole animation has been read.
    Tile tile = set.tiles.Get(static_cast<TileId>(i));
    const std::string what = Describe(tile.id, tile.name);
    if (!frames.is_array()) throw FileError(file, what + ": \"animation\" is not a list");
    // An empty frame list counts as no animation.
    if (frames.empty()) continue;
    TileAnimation animation;
    std::int64_t totalMs = 0;
    for (std::size_t f = 0; f < frames.size(); ++f) {
      const std::string frameWhat = what + ": animation frame " + std::to_string(f);
      const std::int64_t shown = IntField(frames[f], "tileid", file, frameWhat);
      const std::int64_t ms = IntField(frames[f], "duration", file, frameWhat);
      if (shown < 0 || shown >= count) {
        throw FileError(
            file, frameWhat + " shows tile " + std::to_string(shown) + ", which is not in the set");
      }
      // Refusing zero and negative durations also keeps the total above zero for the division
      // below.
      if (ms <= 0) throw FileError(file, frameWhat + " has a duration of " + std::to_string(ms));
      // Frames are stored by sprite, not by tile id, so a tile shown in an animation must have
      // one.
      const std::string& sprite = set.tiles.Get(static_cast<TileId>(shown)).sprite;
      if (sprite.empty()) {
        throw FileError(file, frameWhat + " shows tile " + std::to_string(shown) +
                                  ", which has no sprite (give it a \"name\" or \"sprite\")");
      }
      animation.frames.push_back(sprite);
      // Three frames of 100, 100 and 200 ms total 400 ms, which gives 3 * 1000 / 400 = 7.5 frames
      // a second.
      totalMs += ms;
    }
    // One speed for the whole clip: uneven frame durations play at their average pace.
    animation.speed = static_cast<float>(static_cast<double>(frames.size()) * 1000.0 /
                                         static_cast<double>(totalMs));
    tile.animation = std::move(animation);
    set.tiles.Replace(std::move(tile));
  }
  return set;
}

}  // namespace

// Tiles are numbered row by row. With 4 columns, 8-pixel tiles, margin 1 and spacing 2, tile 6 is
// column 2, row 1, so its corner is at x = 1 + 2 * 10 = 21 and y = 1 + 10 = 11.
TileSheet::PixelRect TileSheet::RectOf(TileId id) const {
  // A column count of zero or less is treated as one, which keeps the division and remainder
  // defined.
  const int cols = columns > 0 ? columns : 1;
  const int col = static_cast<int>(id % static_cast<TileId>(cols));
  const int row = static_cast<int>(id / static_cast<TileId>(cols));
  return {margin + col * (tileWidth + spacing), margin + row * (tileHeight + spacing), tileWidth,
          tileHeight};
}

// "art/tiles.png" gives "tiles" and "a.b.png" gives "a.b". A name that only starts with a dot,
// such as ".png", is kept whole.
std::string TileSheet::SheetName() const {
  std::string stem = image.substr(image.find_last_of('/') + 1);  // npos + 1 == 0
  const std::size_t dot = stem.find_last_of('.');
  if (dot != std::string::npos && dot > 0) stem.resize(dot);
  return stem;
}

// Tile "brick" on sheet "tiles.png" gets "tiles/brick"; a tile without a name gets no sprite.
// Changing this rule changes the sprite of every loaded tile that does not state one.
std::string TiledTileSet::DefaultSprite(const std::string& tileName) const {
  return tileName.empty() ? std::string() : sheet.SheetName() + "/" + tileName;
}

TiledTileSet TiledTileSet::Load(const std::string& path) {
  const Json doc = tiled::ReadJsonFile(path);
  try {
    TiledTileSet set = Parse(doc, path);
    // Kept as text for Save to start from, so entries and fields this code does not use can be
    // written back.
    set.document_ = doc.dump();
    return set;
  } catch (const Json::exception& e) {
    throw FileError(path, e.what());
  }
}

void TiledTileSet::Save(const std::string& path) const {
  Json doc = document_.empty() ? Json::object() : Json::parse(document_);
  doc["type"] = "tileset";
  doc["version"] = kVersion;
  if (!doc.contains("tiledversion")) doc["tiledversion"] = kEditorVersion;
  doc["name"] = name;
  doc["image"] = sheet.image;
  doc["imagewidth"] = sheet.imageWidth;
  doc["imageheight"] = sheet.imageHeight;
  doc["tilewidth"] = sheet.tileWidth;
  doc["tileheight"] = sheet.tileHeight;
  doc["columns"] = sheet.columns;
  doc["margin"] = sheet.margin;
  doc["spacing"] = sheet.spacing;
  doc["tilecount"] = tiles.Count();

  // Entries are looked up by id, and those whose id is no longer in the set are not written again.
  std::map<std::int64_t, Json> loaded;  // the entries as loaded, by tile id
  if (doc.contains("tiles") && doc["tiles"].is_array()) {
    for (const Json& e : doc["tiles"]) {
      if (e.contains("id") && e["id"].is_number_integer()) loaded[e["id"].get<std::int64_t>()] = e;
    }
  }
  std::map<std::string, TileId> tileOfSprite;  // the lowest id showing each sprite
  for (const Tile& t : tiles.Tiles()) {
    // emplace leaves an existing key alone, so the first tile met with a sprite keeps it.
    if (!t.sprite.empty()) tileOfSprite.emplace(t.sprite, t.id);
  }

  Json entries = Json::array();
  for (const Tile& tile : tiles.Tiles()) {
    const auto found = loaded.find(tile.id);
    Json entry = found != loaded.end() ? found->second : Json{{"id", tile.id}};
    tiled::SetStringProperty(entry, "name", tile.name);
    // A sprite equal to the default is passed as empty, which removes the property. If the sheet
    // was renamed since loading, "tiles/brick" no longer matches the new default and is written
    // out in full.
    tiled::SetStringProperty(entry, "sprite",
                             tile.sprite == DefaultSprite(tile.name) ? std::string() : tile.sprite);
    if (tile.animation && !tile.animation->frames.empty()) {
      const TileAnimation& a = tile.animation.value();
      const std::string what = Describe(tile.id, tile.name);
      // Written as a negation so that NaN is refused along with zero and negative speeds.
      if (!(a.speed > 0)) throw FileError(path, what + ": animation speed must be above 0");
      // 7.5 frames a second gives 133 ms for each frame. Above 2000 the rounding would give 0,
      // which loading refuses, hence the minimum of 1.
      const auto ms = std::max<long>(1, std::lround(1000.0 / static_cast<double>(a.speed)));
      // Keep the frame tiles as loaded where they still show the same sprites; two tiles may
      // share a sprite, and the author's choice of tile should survive a save.
      const Json old = entry.value("animation", Json::array());
      Json frames = Json::array();
      for (std::size_t f = 0; f < a.frames.size(); ++f) {
        // -1 stands for "no tile chosen yet"; real ids start at 0.
        std::int64_t shown = -1;
        if (f < old.size() && old[f].contains("tileid") && old[f]["tileid"].is_number_integer()) {
          const std::int64_t was = old[f]["tileid"].get<std::int64_t>();
          const Tile* t = was >= 0 ? tiles.Find(static_cast<TileId>(was)) : nullptr;
          if (t && t->sprite == a.frames[f]) shown = was;
        }
        if (shown < 0) {
          // The loaded frame is missing or shows another sprite now, so the lowest tile with this
          // sprite stands in.
          const auto it = tileOfSprite.find(a.frames[f]);
          if (it == tileOfSprite.end()) {
            throw FileError(path, what + ": animation frame " + Quoted(a.frames[f]) +
                                      " is not the sprite of any tile of the set");
          }
          shown = it->second;
        }
        frames.push_back({{"duration", ms}, {"tileid", shown}});
      }
      entry["animation"] = std::move(frames);
    } else {
      // An animation removed in the game has to be taken out of the loaded entry too, or it would
      // return on the next load.
      entry.erase("animation");
    }
    if (entry.size() > 1) entries.push_back(std::move(entry));  // more than its id
  }
  if (entries.empty()) {
    // The loaded document may still hold old entries, so the key is removed rather than left as it
    // was.
    doc.erase("tiles");
  } else {
    doc["tiles"] = std::move(entries);
  }
  // Comes last, so an animation that cannot be stored is reported before the target is opened and
  // truncated.
  tiled::WriteJsonFile(path, doc);
}

}  // namespace engine::tiles
