// Every template the level names, and every template those name in turn: each is copied once into
// a scratch scene, as the game copies it during play, so a fault that would only show when the
// copy is made (a bad field, a reference that does not resolve) is found now.
#include <deque>
#include <memory>
#include <set>

#include "Findings.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"

namespace leveltool {

namespace {

// Collects the template names a component's fields hold.
class TemplateNames : public engine::FieldVisitor {
 public:
  std::vector<std::string> names;

  void Visit(const char*, bool&) override {}
  void Visit(const char*, int32_t&) override {}
  void Visit(const char*, float&) override {}
  void Visit(const char*, std::string&) override {}
  void Visit(const char*, engine::Vec2&) override {}
  void Visit(const char*, engine::Vec3&) override {}
  void Visit(const char*, engine::Color&) override {}
  void Visit(const char*, engine::Int3&) override {}
  void Visit(const char*, engine::ObjectHandle&) override {}
  void Visit(const char*, engine::RefBase&) override {}
  void Visit(const char*, engine::TemplateRef& v) override {
    if (v) names.push_back(v.name);
  }
  void Visit(const char*, engine::AssetRef&) override {}
  void Visit(const char*, engine::LayerMask&) override {}
  void VisitEnum(const char*, int32_t&, const std::vector<std::string>&) override {}
  void VisitList(const char*, engine::ListAccess& list) override {
    for (size_t i = 0; i < list.Size(); ++i) list.VisitElement(*this, i);
  }
};

std::vector<std::string> NamedIn(const engine::Object& root) {
  TemplateNames names;
  std::vector<const engine::Object*> todo{&root};
  while (!todo.empty()) {
    const engine::Object* o = todo.back();
    todo.pop_back();
    for (const auto& c : o->components()) c->Fields(names);
    for (const engine::Object* child : o->children()) todo.push_back(child);
  }
  return names.names;
}

}  // namespace

void CheckTemplates(LevelView& v, Findings& f) {
  std::deque<std::string> todo;
  for (const engine::Object* root : v.shop.world().roots())
    for (const std::string& name : NamedIn(*root)) todo.push_back(name);
  std::set<std::string> seen;
  std::unique_ptr<engine::World> scratch = v.shop.NewWorld("templates");
  while (!todo.empty()) {
    const std::string name = todo.front();
    todo.pop_front();
    if (!seen.insert(name).second) continue;
    try {
      engine::Object* copy = v.shop.templates().Instantiate(*scratch, name, {0, 0, 0}, 0, nullptr);
      for (const std::string& more : NamedIn(*copy)) todo.push_back(more);
    } catch (const std::exception& e) {
      // The fault names the template's file.
      f.Add("", "", e.what(),
            "mend the template: every copy the game makes of it would fail the same way");
    }
  }
}

}  // namespace leveltool
