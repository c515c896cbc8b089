/*
 * Walks the live roots depth first and appends one record per object to a single flat array, a
 * parent ahead of its children, so the tree's shape shows only in the paths.
 */
#include "engine/core/Dump.h"

#include "engine/core/FieldJson.h"
#include "engine/core/World.h"

namespace engine {

using nlohmann::ordered_json;

namespace {

void DumpTree(Object& o, ordered_json& out) {
  ordered_json j;
  j["path"] = o.Path();
  j["tag"] = o.tag();
  j["active"] = o.ActiveInHierarchy();
  const Vec3 p = o.Position();
  j["position"] = ordered_json::array({p.x, p.y, p.z});
  const Vec3 s = o.localScale();
  j["scale"] = ordered_json::array({s.x, s.y, s.z});
  ordered_json comps = ordered_json::object();
  for (auto& c : o.components()) {
    // Several components of one kind on an object are numbered after the first.
    std::string key = c->Kind();
    // Three components of a kind K get the keys K, K#1 and K#2; without the count a later one
    // would overwrite the earlier one's fields.
    for (int n = 1; comps.contains(key); ++n)
      key = std::string(c->Kind()) + "#" + std::to_string(n);
    comps[key] = WriteFields(*c);
  }
  j["components"] = std::move(comps);
  out.push_back(std::move(j));
  for (Object* child : o.children()) DumpTree(*child, out);
}

}  // namespace

ordered_json DumpObjects(World& w) {
  ordered_json out = ordered_json::array();
  for (Object* r : w.roots())
    if (!r->destroyed()) DumpTree(*r, out);
  return out;
}

}  // namespace engine
