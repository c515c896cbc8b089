/*
 * Maps a live engine object back to its JSON node in the scene document, and turns the document
 * into text again. FindNode walks from the root object down to the wanted one, matching sibling
 * positions to array indices, with TemplateChildCount telling how far the two are shifted.
 * ShortestDecimal gives a float a form that prints short in JSON, and Layout hands the document to
 * the recursive Write.
 */
#include "SceneJson.h"

#include <charconv>
#include <cstdlib>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace leveltool {

// Children the node does not list are counted as the template's: 5 live children with 2 in the
// node give 3. The comparison guards the unsigned subtraction, which would wrap to a huge count if
// the node listed more.
size_t TemplateChildCount(const Json& node, const engine::Object& o) {
  const size_t own = node.contains("children") ? node["children"].size() : 0;
  return o.ChildCount() > own ? o.ChildCount() - own : 0;
}

Json* FindNode(Json& doc, const engine::Object& o, std::string* why) {
  std::vector<const engine::Object*> chain;
  for (const engine::Object* p = &o; p; p = p->parent()) chain.insert(chain.begin(), p);
  Json* list = &doc["objects"];
  Json* node = nullptr;
  const engine::Object* parent = nullptr;
  for (const engine::Object* step : chain) {
    size_t index = step->SiblingIndex();
    if (parent) {
      // Children of a template copy: the template's own come first, then the node's.
      const size_t fromTemplate = TemplateChildCount(*node, *parent);
      if (index < fromTemplate) {
        *why = "\"" + step->Path() + "\" comes from the template \"" +
               (*node)["template"].get<std::string>() + "\"; edit that template instead";
        return nullptr;
      }
      // With 3 template children, live sibling 4 is the node's own entry 1.
      index -= fromTemplate;
    }
    if (!list->is_array() || index >= list->size()) {
      *why = "\"" + step->Path() + "\" is not where the scene file has it";
      return nullptr;
    }
    node = &(*list)[index];
    // The name catches an order that no longer matches the file; nodes with a template are let
    // through whatever their name.
    if (node->contains("name") && (*node)["name"] != step->name() && !node->contains("template")) {
      *why = "\"" + step->Path() + "\" is not where the scene file has it";
      return nullptr;
    }
    parent = step;
    list = &(*node)["children"];
  }
  // Looking the children list up may have added an empty one; leave the node as it was.
  if (node && node->contains("children") && (*node)["children"].is_null()) node->erase("children");
  return node;
}

// Widening 0.1f directly gives 0.10000000149011612; going through the text "0.1" gives the double
// that prints as 0.1.
double ShortestDecimal(float v) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  if (ec != std::errc()) return v;
  *end = '\0';
  // strtod needs the terminator set above, which to_chars does not write.
  return std::strtod(buffer, nullptr);
}

namespace {

bool IsPlain(const Json& j) {
  return !j.is_object() && !j.is_array();
}

bool AllPlain(const Json& list) {
  for (const Json& e : list)
    if (!IsPlain(e)) return false;
  return true;
}

void Write(const Json& j, int depth, std::string& out) {
  const std::string pad(static_cast<size_t>(depth) * 2, ' ');
  const std::string inner(static_cast<size_t>(depth + 1) * 2, ' ');
  if (j.is_object()) {
    if (j.empty()) {
      out += "{}";
      return;
    }
    out += "{\n";
    bool first = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (!first) out += ",\n";
      first = false;
      // Dumping the key as a JSON string adds its quotes and escapes.
      out += inner + Json(it.key()).dump() + ": ";
      Write(it.value(), depth + 1, out);
    }
    out += "\n" + pad + "}";
  } else if (j.is_array()) {
    // A single nested object or array among the elements sends the whole list to the multi-line
    // form.
    if (j.empty() || AllPlain(j)) {
      out += "[";
      for (size_t i = 0; i < j.size(); ++i) out += (i ? ", " : "") + j[i].dump();
      out += "]";
      return;
    }
    out += "[\n";
    for (size_t i = 0; i < j.size(); ++i) {
      if (i) out += ",\n";
      out += inner;
      Write(j[i], depth + 1, out);
    }
    out += "\n" + pad + "]";
  } else {
    out += j.dump();
  }
}

}  // namespace

std::string Layout(const Json& doc) {
  std::string out;
  Write(doc, 0, out);
  return out + "\n";
}

}  // namespace leveltool
