#pragma once
// The scene file as the level tool edits it: finding an object's node in the file, and writing the
// file back in a readable layout (one key a line, lists of plain values on one line).
#include <nlohmann/json.hpp>
#include <string>

namespace engine {
class Object;
}

namespace leveltool {

using Json = nlohmann::ordered_json;

// The node of `o` in the scene document `doc`, which `o`'s world was loaded from. Fills `why` and
// gives null when the object does not have a node of its own (it comes from a template).
Json* FindNode(Json& doc, const engine::Object& o, std::string* why);

// How many of the object's children come from its template rather than from its node.
size_t TemplateChildCount(const Json& node, const engine::Object& o);

// The float as the shortest decimal that reads back as the same float.
double ShortestDecimal(float v);

std::string Layout(const Json& doc);

}  // namespace leveltool
