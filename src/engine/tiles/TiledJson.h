#pragma once
// Shared pieces of reading and writing the map editor's JSON files: whole-file reading with
// errors that name the file, checked field access, custom properties, and the file layout.
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine::tiles::tiled {

using Json = nlohmann::json;

// The format version and editor version written into the files (what Debian's editor writes).
inline constexpr const char* kVersion = "1.8";
inline constexpr const char* kEditorVersion = "1.8.2";

// "<file>: <what>", the form of every error these readers and writers throw.
std::runtime_error FileError(const std::string& file, const std::string& what);

// Reads and parses a whole file; throws when it cannot be read or is not JSON.
Json ReadJsonFile(const std::string& file);
// Writes the document in the editor's layout: one key a line, number arrays on one line, tile
// data broken into rows of the chunk's width.
void WriteJsonFile(const std::string& file, const Json& doc);
std::string Layout(const Json& doc);

// Field access for `obj` (described by `where`, e.g. "layer \"BrickMap\""), throwing a FileError
// when the field is missing or of the wrong type.
const Json& Field(const Json& obj, const char* key, const std::string& file,
                  const std::string& where);
// An integer field within [min, max]; one outside (however large) is an error naming the field.
std::int64_t IntField(const Json& obj, const char* key, const std::string& file,
                      const std::string& where,
                      std::int64_t min = std::numeric_limits<std::int64_t>::min(),
                      std::int64_t max = std::numeric_limits<std::int64_t>::max());
std::string StringField(const Json& obj, const char* key, const std::string& file,
                        const std::string& where);
// Fields that may be left out: the fallback when absent, an error naming the field when present
// with the wrong type.
std::string OptionalString(const Json& obj, const char* key, const std::string& fallback,
                           const std::string& file, const std::string& where);
bool OptionalBool(const Json& obj, const char* key, bool fallback, const std::string& file,
                  const std::string& where);

// The value of a custom property of an object ("properties": [{"name", "type", "value"}]),
// or null when it has none of that name.
const Json* FindProperty(const Json& obj, std::string_view name);
// Sets (or, with an empty value, removes) a string property, keeping the list sorted by name.
void SetStringProperty(Json& obj, const std::string& name, const std::string& value);

std::string Quoted(std::string_view text);
// The directory part of a path, with its trailing slash ("" for a bare file name).
std::string DirectoryOf(const std::string& path);

}  // namespace engine::tiles::tiled
