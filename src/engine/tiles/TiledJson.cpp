#include "engine/tiles/TiledJson.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/platform/Files.h"

namespace engine::tiles::tiled {
namespace {

bool AllScalars(const Json& array) {
  return std::all_of(array.begin(), array.end(), [](const Json& e) { return e.is_primitive(); });
}

void Indent(std::string& out, int depth) {
  out.append(static_cast<std::size_t>(depth) * 2, ' ');
}

// `wrap` > 0 breaks a number array into lines of that many entries (tile data by rows).
void Emit(std::string& out, const Json& v, int depth, std::int64_t wrap) {
  // The wrap width travels one level down only: an object passes it to its "data" member, and
  // nested lists get 0. Keys come out in alphabetical order because the JSON type stores objects
  // sorted, so the same document gives the same text.
  if (v.is_object()) {
    if (v.empty()) {
      out += "{}";
      return;
    }
    out += "{\n";
    bool first = true;
    for (auto it = v.begin(); it != v.end(); ++it) {
      if (!first) out += ",\n";
      first = false;
      Indent(out, depth + 1);
      // Dumping the key as a JSON string adds the quotes and escapes special characters in it.
      out += Json(it.key()).dump() + ": ";
      std::int64_t rowWrap = 0;
      // A "data" member wraps by the "width" beside it in the same object, so a chunk 16 wide
      // prints 16 ids a line.
      if (it.key() == "data" && v.contains("width") && v["width"].is_number_integer()) {
        rowWrap = v["width"].get<std::int64_t>();
      }
      Emit(out, it.value(), depth + 1, rowWrap);
    }
    out += "\n";
    Indent(out, depth);
    out += "}";
  } else if (v.is_array()) {
    if (v.empty()) {
      out += "[]";
    } else if (AllScalars(v) && wrap <= 0) {
      out += "[";
      for (std::size_t i = 0; i < v.size(); ++i) out += (i ? ", " : "") + v[i].dump();
      out += "]";
    } else if (AllScalars(v)) {
      out += "[\n";
      for (std::size_t i = 0; i < v.size(); ++i) {
        // With wrap 3 and six entries, indexes 0 and 3 start a line with the indent, and the break
        // comes after indexes 2 and 5; index 5 is the last, so its newline comes from the code
        // after the loop and no comma trails.
        if (i % static_cast<std::size_t>(wrap) == 0) Indent(out, depth + 1);
        out += v[i].dump();
        if (i + 1 < v.size()) out += (i + 1) % static_cast<std::size_t>(wrap) == 0 ? ",\n" : ", ";
      }
      out += "\n";
      Indent(out, depth);
      out += "]";
    } else {
      out += "[\n";
      for (std::size_t i = 0; i < v.size(); ++i) {
        Indent(out, depth + 1);
        Emit(out, v[i], depth + 1, 0);
        out += i + 1 < v.size() ? ",\n" : "\n";
      }
      Indent(out, depth);
      out += "]";
    }
  } else {
    out += v.dump();
  }
}

}  // namespace

std::runtime_error FileError(const std::string& file, const std::string& what) {
  return std::runtime_error(file + ": " + what);
}

Json ReadJsonFile(const std::string& file) {
  std::string why;
  const std::optional<std::string> text = ReadWholeText(file, kMaxTextFileBytes, &why);
  if (!text) throw FileError(file, "cannot be read: " + why);
  try {
    return Json::parse(*text);
  } catch (const Json::exception& e) {  // a syntax error, or a number no double holds
    // The library's message starts with its own error code; keep only the part after it.
    std::string what = e.what();
    const std::size_t cut = what.find("parse error");
    throw FileError(file,
                    "not valid JSON: " + (cut == std::string::npos ? what : what.substr(cut)));
  }
}

std::string Layout(const Json& doc) {
  std::string out;
  Emit(out, doc, 0, 0);
  out += "\n";
  return out;
}

void WriteJsonFile(const std::string& file, const Json& doc) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) throw FileError(file, "cannot be written");
  out << Layout(doc);
  // The flush pushes buffered bytes out while the stream can still be checked; a full disk noticed
  // only in the destructor would go unreported.
  if (!out.flush()) throw FileError(file, "cannot be written");
}

const Json& Field(const Json& obj, const char* key, const std::string& file,
                  const std::string& where) {
  // The check must come before the lookup: operator[] on a const document has no defined result
  // for a missing key.
  if (!obj.is_object() || !obj.contains(key)) {
    throw FileError(file, where + ": " + Quoted(key) + " is missing");
  }
  return obj[key];
}

std::int64_t IntField(const Json& obj, const char* key, const std::string& file,
                      const std::string& where, std::int64_t min, std::int64_t max) {
  const Json& v = Field(obj, key, file, where);
  if (!v.is_number_integer())
    throw FileError(file, where + ": " + Quoted(key) + " is not an integer");
  // Compared before any conversion, so no value wraps into range; the JSON library keeps 0 and up
  // as unsigned, so both ends are compared either way.
  const bool inRange =
      v.is_number_unsigned()
          ? max >= 0 && v.get<std::uint64_t>() <= static_cast<std::uint64_t>(max) &&
                (min <= 0 || v.get<std::uint64_t>() >= static_cast<std::uint64_t>(min))
          : v.get<std::int64_t>() >= min && v.get<std::int64_t>() <= max;
  if (!inRange) {
    throw FileError(file, where + ": " + Quoted(key) + " is " + v.dump() + ", outside " +
                              std::to_string(min) + " to " + std::to_string(max));
  }
  return v.get<std::int64_t>();
}

std::string OptionalString(const Json& obj, const char* key, const std::string& fallback,
                           const std::string& file, const std::string& where) {
  // Only a missing key gives the fallback. A key that is present with null goes on to StringField
  // and is an error.
  if (!obj.is_object() || !obj.contains(key)) return fallback;
  return StringField(obj, key, file, where);
}

bool OptionalBool(const Json& obj, const char* key, bool fallback, const std::string& file,
                  const std::string& where) {
  if (!obj.is_object() || !obj.contains(key)) return fallback;
  const Json& v = obj[key];
  if (!v.is_boolean()) throw FileError(file, where + ": " + Quoted(key) + " is not true or false");
  return v.get<bool>();
}

std::string StringField(const Json& obj, const char* key, const std::string& file,
                        const std::string& where) {
  const Json& v = Field(obj, key, file, where);
  if (!v.is_string()) throw FileError(file, where + ": " + Quoted(key) + " is not a text");
  return v.get<std::string>();
}

// The first entry that has both the name and a value wins; entries of another shape are passed
// over without an error. The pointer stays good only while obj is alive and unchanged.
const Json* FindProperty(const Json& obj, std::string_view name) {
  if (!obj.is_object()) return nullptr;
  const auto props = obj.find("properties");
  if (props == obj.end() || !props->is_array()) return nullptr;
  for (const Json& p : *props) {
    if (p.is_object() && p.contains("name") && p["name"] == name && p.contains("value")) {
      return &p["value"];
    }
  }
  return nullptr;
}

void SetStringProperty(Json& obj, const std::string& name, const std::string& value) {
  // Works on a copy of the list, so a missing or wrongly typed "properties" simply starts as an
  // empty one.
  Json props = obj.contains("properties") && obj["properties"].is_array() ? obj["properties"]
                                                                          : Json::array();
  Json kept = Json::array();
  for (const Json& p : props) {
    // Every entry of that name is dropped, duplicates included, before at most one new entry is
    // added.
    if (!(p.is_object() && p.value("name", std::string()) == name)) kept.push_back(p);
  }
  if (!value.empty()) kept.push_back({{"name", name}, {"type", "string"}, {"value", value}});
  std::stable_sort(kept.begin(), kept.end(), [](const Json& a, const Json& b) {
    return a.value("name", std::string()) < b.value("name", std::string());
  });
  // An empty list is removed altogether, so an object left with nothing but its id can be
  // recognised by its size.
  if (kept.empty()) {
    obj.erase("properties");
  } else {
    obj["properties"] = std::move(kept);
  }
}

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

// "levels/one.tmj" gives "levels/", so a relative name can be appended directly. Only the forward
// slash counts as a separator.
std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace engine::tiles::tiled
