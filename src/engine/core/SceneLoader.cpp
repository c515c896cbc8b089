#include "engine/core/SceneLoader.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldJson.h"
#include "engine/core/Kinds.h"
#include "engine/core/SceneError.h"
#include "engine/core/Services.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "engine/platform/Files.h"

namespace engine {

using nlohmann::json;

namespace {

const std::set<std::string> kPlainKeys = {"name",  "tag",      "layer",      "active",  "position",
                                          "scale", "rotation", "components", "children"};
const std::set<std::string> kInstanceKeys = {"template", "name",       "tag",     "layer",
                                             "active",   "position",   "scale",   "rotation",
                                             "fields",   "components", "children"};

std::string Join(const std::string& parent, const std::string& name) {
  return parent.empty() ? name : parent + "/" + name;
}

void CheckKeys(const json& obj, const std::set<std::string>& allowed, const std::string& file,
               const std::string& path) {
  if (!obj.is_object()) throw SceneError(file, path, "", "expected an object");
  // A misspelt key stops the load here instead of quietly leaving a default in place.
  for (auto it = obj.begin(); it != obj.end(); ++it)
    if (!allowed.count(it.key())) throw SceneError(file, path, it.key(), "unknown object property");
}

float ReadFloat(const json& j, const std::string& file, const std::string& path, const char* key) {
  const std::optional<float> v = FloatOf(j);
  if (!v) throw SceneError(file, path, key, kBeyondFieldReach);
  return *v;
}

// Two numbers leave z at the fallback: with a fallback of (1, 2, 5), [0, -0.44] gives (0, -0.44,
// 5), so a template copy placed in the plane keeps its depth.
Vec3 ReadVec3(const json& j, const std::string& file, const std::string& path, const char* key,
              Vec3 fallback) {
  auto it = j.find(key);
  if (it == j.end()) return fallback;
  bool ok = it->is_array() && it->size() >= 2 && it->size() <= 3;
  if (ok)
    for (auto& e : *it) ok = ok && e.is_number();
  if (!ok) throw SceneError(file, path, key, "expected a list of 2 or 3 numbers");
  return {ReadFloat((*it)[0], file, path, key), ReadFloat((*it)[1], file, path, key),
          it->size() > 2 ? ReadFloat((*it)[2], file, path, key) : fallback.z};
}

std::string ReadText(const json& j, const std::string& file, const std::string& path,
                     const char* key, const std::string& fallback) {
  auto it = j.find(key);
  if (it == j.end()) return fallback;
  if (!it->is_string()) throw SceneError(file, path, key, "expected a text");
  return it->get<std::string>();
}

// How far from the origin an object may stand, and how large it may be scaled, once placed under
// its parents. The physics works in ten times our units and asserts on an infinity, so a number
// that fits a float here may still not fit there; no scene comes near this.
constexpr float kWorldReach = 1e6f;

bool WithinReach(Vec3 v) {
  // NaN needs the finite test: a comparison with it is false, so it would pass the limit.
  for (float c : {v.x, v.y, v.z})
    if (!std::isfinite(c) || std::fabs(c) > kWorldReach) return false;
  return true;
}

// The object and everything under it, where their parents put them.
void CheckReach(const Object& o, const std::string& file, const std::string& path) {
  const std::string reach = " beyond the world's reach of +-1000000 units";
  // Local and world placement both count: a child at local x 200000 under a parent that merely
  // shifts it by 900000 passes the local test but stands at 1100000.
  if (!WithinReach(o.localPosition()) || !WithinReach(o.Position()))
    throw SceneError(file, path, "position", "places the object" + reach);
  if (!WithinReach(o.localScale()) || !WithinReach(o.LossyScale()))
    throw SceneError(file, path, "scale", "scales the object" + reach);
  // This matters when a template's root is placed again after its children were built, since
  // moving it moves them. A plain object has no children yet at this point.
  for (const Object* c : o.children()) CheckReach(*c, file, Join(path, c->name()));
}

}  // namespace

// Missing keys fall back to what the object already has: the defaults for a new plain object, the
// template's values for a copy. A copy thus overrides only what it names.
void SceneBuilder::ApplyPlacement(Object& o, const json& obj, const std::string& path,
                                  const std::string& file) {
  o.SetTag(ReadText(obj, file, path, "tag", o.tag()));
  o.SetLayer(ReadText(obj, file, path, "layer", o.layer()));
  if (auto it = obj.find("active"); it != obj.end()) {
    if (!it->is_boolean()) throw SceneError(file, path, "active", "expected true or false");
    // Set directly and not through SetActive, so the world gets no activation call for an object
    // still being built.
    o.active_ = it->get<bool>();
  }
  o.local_.position = ReadVec3(obj, file, path, "position", o.local_.position);
  o.local_.scale = ReadVec3(obj, file, path, "scale", o.local_.scale);
  if (auto it = obj.find("rotation"); it != obj.end()) {
    if (!it->is_number()) throw SceneError(file, path, "rotation", "expected a number");
    o.local_.rotation = ReadFloat(*it, file, path, "rotation");
  }
  // A template's root is placed after its children were built (and their placements cached).
  o.transformVersion_ = world_.NextTransformVersion();
  o.turnVersion_ = o.transformVersion_;
  // Must follow the new version: LossyScale and the children's Position come from maps cached by
  // version, and would otherwise be tested at the old placement.
  CheckReach(o, file, path);
}

void SceneBuilder::AddComponents(Object& o, const json& list, Object* base, const std::string& path,
                                 const std::string& file) {
  if (!list.is_array()) throw SceneError(file, path, "components", "expected a list");
  for (auto& cj : list) {
    if (!cj.is_object() || !cj.contains("kind") || !cj["kind"].is_string())
      throw SceneError(file, path, "components", "each component needs a \"kind\"");
    const std::string kind = cj["kind"].get<std::string>();
    auto comp = Kinds::Registry().Create(kind);
    if (!comp) throw SceneError(file, path, "components", "unknown kind \"" + kind + "\"");
    Component& c = world_.AddComponent(o, std::move(comp));
    // Only queued here, since a reference in these fields may name an object further down the
    // file. The entry points at the JSON itself, not at a copy.
    pending_.push_back({&c, &cj, base, file, path});
  }
}

Object& SceneBuilder::BuildPlain(const json& obj, Object* parent, Object* base, bool selfIsBase,
                                 const std::string& path, const std::string& file) {
  CheckKeys(obj, kPlainKeys, file, path);
  Object& o = world_.NewObject(ReadText(obj, file, path, "name", ""), parent);
  // Has to come before the components are queued and the children built, as both take this base
  // along for their references.
  if (selfIsBase) base = &o;
  ApplyPlacement(o, obj, path, file);
  if (auto it = obj.find("components"); it != obj.end()) AddComponents(o, *it, base, path, file);
  if (auto it = obj.find("children"); it != obj.end()) {
    if (!it->is_array()) throw SceneError(file, path, "children", "expected a list");
    for (auto& child : *it) BuildAny(child, &o, base, false, path, file);
  }
  return o;
}

Object& SceneBuilder::BuildInstance(const json& obj, Object* parent, Object* base, bool selfIsBase,
                                    const std::string& parentPath, const std::string& file) {
  const std::string given = ReadText(obj, file, parentPath, "name", "");
  // The name is read ahead of the key check so that a fault can name the object; "?" stands in
  // when none is given.
  const std::string where = Join(parentPath, given.empty() ? "?" : given);
  CheckKeys(obj, kInstanceKeys, file, where);
  if (!obj["template"].is_string())
    throw SceneError(file, where, "template", "expected a template name");
  const std::string name = obj["template"].get<std::string>();
  Templates* templates = world_.services().templates;
  if (!templates) throw SceneError(file, where, "template", "no templates available");
  // The stack holds the templates being copied right now. If A places B and B places A, it is [A,
  // B] when A comes up again, and this error replaces endless recursion. Two copies side by side
  // are fine, as each name is popped when its copy is built.
  if (std::find(templateStack_.begin(), templateStack_.end(), name) != templateStack_.end())
    throw SceneError(file, where, "template", "template \"" + name + "\" contains itself");
  std::string why = templates->Check(name);
  if (!why.empty()) throw SceneError(file, where, "template", why);
  const json& t = templates->Get(name);
  templateStack_.push_back(name);
  // The template's own references are relative to the copy's root.
  Object& root = BuildAny(t, parent, nullptr, true, "", templates->FileOf(name));
  templateStack_.pop_back();
  // If the template's root is itself a copy of another template, the inner call has already put
  // that name here, and the outer one replaces it.
  root.sourceTemplate_ = name;
  // True only when this copy is the root of an enclosing template: what is added below then
  // resolves against it. Otherwise the base of the entry that places the copy stays.
  if (selfIsBase) base = &root;
  if (!given.empty()) root.SetName(given);
  const std::string path = Join(parentPath, root.name());
  ApplyPlacement(root, obj, path, file);
  if (auto it = obj.find("fields"); it != obj.end()) {
    if (!it->is_object()) throw SceneError(file, path, "fields", "expected an object of kinds");
    for (auto f = it->begin(); f != it->end(); ++f) {
      // Finds the first component of that kind on the root alone, and runs before this entry's own
      // components are added, so it reaches only those the template brought.
      Component* c = root.GetByKind(f.key());
      if (!c) throw SceneError(file, path, "fields", "the template has no " + f.key());
      // Queued behind the template's own fields for this component, so these are read after them.
      pending_.push_back({c, &f.value(), base, file, path});
    }
  }
  if (auto it = obj.find("components"); it != obj.end()) AddComponents(root, *it, base, path, file);
  if (auto it = obj.find("children"); it != obj.end()) {
    if (!it->is_array()) throw SceneError(file, path, "children", "expected a list");
    for (auto& child : *it) BuildAny(child, &root, base, false, path, file);
  }
  return root;
}

Object& SceneBuilder::BuildAny(const json& obj, Object* parent, Object* base, bool selfIsBase,
                               const std::string& parentPath, const std::string& file) {
  if (!obj.is_object()) throw SceneError(file, parentPath, "", "expected an object");
  // Each level of children (and of templates placed inside templates) is one more call here.
  struct Level {
    int& depth;
    explicit Level(int& d) : depth(++d) {}
    // Runs on a throw as well as on a return, so depth_ stays equal to the number of open calls.
    ~Level() { --depth; }
  } level(depth_);
  // A template copy takes two levels, one for the entry that places it and one for the template's
  // root: with a copy at the top of a scene, a child from the template's file is at depth 3.
  if (depth_ > kMaxNesting) {
    throw SceneError(file, parentPath, "children",
                     "objects nested more than " + std::to_string(kMaxNesting) + " deep");
  }
  if (obj.contains("template"))
    return BuildInstance(obj, parent, base, selfIsBase, parentPath, file);
  const std::string path = Join(parentPath, ReadText(obj, file, parentPath, "name", ""));
  return BuildPlain(obj, parent, base, selfIsBase, path, file);
}

Object& SceneBuilder::Build(const json& obj, Object* parent, Object* base,
                            const std::string& parentPath) {
  return BuildAny(obj, parent, base, false, parentPath, file_);
}

Object& SceneBuilder::BuildTemplate(const std::string& name, Object* parent) {
  Templates* templates = world_.services().templates;
  const json& t = templates->Get(name);
  // On the stack so that BuildInstance catches this template if it turns up again inside itself.
  templateStack_.push_back(name);
  Object& root = BuildAny(t, parent, nullptr, true, "", templates->FileOf(name));
  templateStack_.pop_back();
  root.sourceTemplate_ = name;
  return root;
}

void SceneBuilder::ReadAllFields() {
  for (auto& p : pending_) {
    FieldReadContext ctx;
    ctx.world = &world_;
    ctx.services = &world_.services();
    ctx.base = p.base;
    // File and path are those of the entry that queued the fields, so a fault inside a template is
    // reported against the template's file.
    ctx.file = p.file;
    ctx.objectPath = p.objectPath;
    ReadFields(*p.component, *p.fields, ctx);
  }
  // Emptied so that a later call reads only what was built since.
  pending_.clear();
}

void LoadSceneFile(World& w, const std::string& file) {
  std::string why;
  const std::optional<std::string> text = ReadWholeText(file, kMaxTextFileBytes, &why);
  if (!text) throw SceneError(file, "", "", "cannot read the scene file: " + why);
  json j;
  try {
    j = json::parse(*text);
  } catch (const json::exception& e) {  // a syntax error, or a number no double holds
    throw SceneError(file, "", "", std::string("not valid JSON: ") + e.what());
  }
  if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array())
    throw SceneError(file, "", "", "expected {\"objects\": [...]}");
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "objects" && it.key() != "comment")
      throw SceneError(file, "", it.key(), "unknown scene property");
  SceneBuilder b(w, file);
  std::vector<Object*> roots;
  for (auto& o : j["objects"]) roots.push_back(&b.Build(o, nullptr, nullptr, ""));
  b.ReadAllFields();
  for (Object* r : roots) w.Enter(*r, /*deferLoad=*/true);
}

}  // namespace engine
