#include "engine/core/FieldJson.h"

#include <cmath>
#include <limits>
#include <set>

#include "engine/core/AssetCatalog.h"
#include "engine/core/Object.h"
#include "engine/core/SceneError.h"
#include "engine/core/Services.h"
#include "engine/core/Settings.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"

namespace engine {

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// Wording for the "found" half of a type message. Signed and unsigned integers share one phrase,
// since the difference is only in how the library stores them.
const char* TypeName(const json& j) {
  switch (j.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::boolean:
      return "a boolean";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
      return "an integer";
    case json::value_t::number_float:
      return "a number";
    case json::value_t::string:
      return "a text";
    case json::value_t::array:
      return "a list";
    case json::value_t::object:
      return "an object";
    default:
      return "something else";
  }
}

class Reader : public FieldVisitor {
 public:
  Reader(Component& c, const json& fields, const FieldReadContext& ctx)
      : c_(c), fields_(fields), ctx_(ctx) {}

  // Has to run after Fields, because the set of used names is complete only then. A misspelt key
  // matches no visit and would otherwise leave the default in place without a word.
  void Finish() {
    for (auto it = fields_.begin(); it != fields_.end(); ++it) {
      if (it.key() == "kind" || used_.count(it.key())) continue;
      Fail(it.key(), std::string("unknown field of ") + c_.Kind());
    }
  }

  void Visit(const char* name, bool& v) override {
    if (const json* j = Node(name)) {
      // WrongType throws, so the conversion after it runs only on a value of the right type; the
      // other overloads rely on this too.
      if (!j->is_boolean()) WrongType(name, *j, "true or false");
      v = j->get<bool>();
    }
  }
  void Visit(const char* name, int32_t& v) override {
    if (const json* j = Node(name)) {
      // A whole number written as 2.0 is stored as a float and is refused here, while the float
      // overload accepts both 2 and 2.0.
      if (!j->is_number_integer()) WrongType(name, *j, "an integer");
      v = Int32(name, *j);
    }
  }
  void Visit(const char* name, float& v) override {
    if (const json* j = Node(name)) {
      if (!j->is_number()) WrongType(name, *j, "a number");
      v = Float(name, *j);
    }
  }
  void Visit(const char* name, std::string& v) override {
    if (const json* j = Node(name)) {
      if (!j->is_string()) WrongType(name, *j, "a text");
      v = j->get<std::string>();
    }
  }
  void Visit(const char* name, Vec2& v) override {
    if (const json* j = Node(name)) {
      Numbers(name, *j, 2, 2);
      v = {Float(name, (*j)[0]), Float(name, (*j)[1])};
    }
  }
  void Visit(const char* name, Vec3& v) override {
    if (const json* j = Node(name)) {
      Numbers(name, *j, 2, 3);
      // The third number is optional: [4, 5] gives {4, 5, 0}.
      v = {Float(name, (*j)[0]), Float(name, (*j)[1]), j->size() > 2 ? Float(name, (*j)[2]) : 0.f};
    }
  }
  void Visit(const char* name, Color& v) override {
    if (const json* j = Node(name)) {
      Numbers(name, *j, 3, 4);
      // Without a fourth number the colour is opaque: [1, 0, 0] gets alpha 1.
      v = {Float(name, (*j)[0]), Float(name, (*j)[1]), Float(name, (*j)[2]),
           j->size() > 3 ? Float(name, (*j)[3]) : 1.f};
    }
  }
  void Visit(const char* name, Int3& v) override {
    if (const json* j = Node(name)) {
      // Numbers would let fractions through, so the shape and the integer check are done here; [3,
      // -2] gives {3, -2, 0}.
      if (!j->is_array() || j->size() < 2 || j->size() > 3)
        WrongType(name, *j, "[x, y] or [x, y, z]");
      for (auto& e : *j)
        if (!e.is_number_integer()) WrongType(name, *j, "a list of integers");
      v = {Int32(name, (*j)[0]), Int32(name, (*j)[1]), j->size() > 2 ? Int32(name, (*j)[2]) : 0};
    }
  }
  void Visit(const char* name, ObjectHandle& v) override {
    if (const json* j = Node(name)) {
      // An explicit null empties the handle, unlike an absent key, which keeps what it had.
      if (j->is_null()) {
        v.Reset();
        return;
      }
      v = ResolveObject(name, *j)->handle();
    }
  }
  void Visit(const char* name, RefBase& v) override {
    if (const json* j = Node(name)) {
      if (j->is_null()) {
        v.Assign(nullptr);
        return;
      }
      Object* o = ResolveObject(name, *j);
      // The path names only an object, so the first component that accepts the assignment is
      // taken, in the object's own order.
      for (auto& comp : o->components())
        if (v.Assign(comp.get())) return;
      Fail(name, "\"" + j->get<std::string>() + "\" has no " + v.KindName());
    }
  }
  void Visit(const char* name, TemplateRef& v) override {
    if (const json* j = Node(name)) {
      if (j->is_null()) {
        v.name.clear();
        return;
      }
      if (!j->is_string()) WrongType(name, *j, "a template name");
      v.name = j->get<std::string>();
      // Without a template service the name is stored unchecked. An empty answer from Check means
      // there is no problem, and any other text becomes the error message.
      if (ctx_.services && ctx_.services->templates) {
        std::string why = ctx_.services->templates->Check(v.name);
        if (!why.empty()) Fail(name, why);
      }
    }
  }
  void Visit(const char* name, AssetRef& v) override {
    if (const json* j = Node(name)) {
      if (j->is_null()) {
        v.path.clear();
        return;
      }
      if (!j->is_string()) WrongType(name, *j, "an asset name");
      v.path = j->get<std::string>();
      if (ctx_.services && ctx_.services->assets) {
        std::string why = ctx_.services->assets->Check(v);
        if (!why.empty()) Fail(name, why);
      }
    }
  }
  void Visit(const char* name, LayerMask& v) override {
    if (const json* j = Node(name)) {
      // The file's names replace the earlier ones rather than adding to them; a single text counts
      // as a list of one.
      v.names.clear();
      if (j->is_string()) {
        v.names.push_back(j->get<std::string>());
      } else if (j->is_array()) {
        for (auto& e : *j) {
          if (!e.is_string()) WrongType(name, *j, "a list of layer names");
          v.names.push_back(e.get<std::string>());
        }
      } else {
        WrongType(name, *j, "a layer name or a list of them");
      }
      if (ctx_.services && ctx_.services->settings) {
        std::string unknown;
        v.bits = ctx_.services->settings->MaskOf(v.names, &unknown);
        if (!unknown.empty()) Fail(name, "unknown layer \"" + unknown + "\"");
      }
    }
  }
  void VisitEnum(const char* name, int32_t& v, const std::vector<std::string>& names) override {
    if (const json* j = Node(name)) {
      if (j->is_string()) {
        // The position in the list is the value: with the names A, B, C the text "B" gives 1. An
        // unknown text and a value that is not text both fall through to the error that lists the
        // options.
        for (size_t i = 0; i < names.size(); ++i)
          if (names[i] == j->get<std::string>()) {
            v = static_cast<int32_t>(i);
            return;
          }
      }
      std::string options;
      for (auto& n : names) options += (options.empty() ? "" : ", ") + n;
      WrongType(name, *j, "one of " + options);
    }
  }
  void VisitList(const char* name, ListAccess& list) override {
    if (const json* j = Node(name)) {
      if (!j->is_array()) WrongType(name, *j, "a list");
      // Sized first so that each element exists before it is visited, and so that a longer default
      // list is cut to the file's length.
      list.Resize(j->size());
      const std::string listName = Label(name);
      for (size_t i = 0; i < j->size(); ++i) {
        // Saved and put back because an element may itself be a list, whose visit overwrites both.
        // Labels grow with the depth: for a field f of kind K, the second element is K.f[1] and
        // the first item inside it K.f[1][0].
        const json* saved = element_;
        std::string savedName = elementName_;
        element_ = &(*j)[i];
        elementName_ = listName + "[" + std::to_string(i) + "]";
        list.VisitElement(*this, i);
        element_ = saved;
        elementName_ = savedName;
      }
    }
  }

 private:
  // The JSON for a field, or the current list element for an unnamed visit; null when absent.
  const json* Node(const char* name) {
    if (!*name) return element_;
    auto it = fields_.find(name);
    if (it == fields_.end()) return nullptr;
    used_.insert(name);
    return &*it;
  }
  std::string Label(const char* name) const {
    return *name ? std::string(c_.Kind()) + "." + name : elementName_;
  }
  [[noreturn]] void Fail(const std::string& field, const std::string& problem) const {
    const std::string label = field.empty() ? elementName_
                                            : (field.find('.') == std::string::npos &&
                                                       field.find('[') == std::string::npos
                                                   ? std::string(c_.Kind()) + "." + field
                                                   : field);
    throw SceneError(ctx_.file, ctx_.objectPath, label, problem);
  }
  [[noreturn]] void WrongType(const char* name, const json& j, const std::string& expected) const {
    Fail(*name ? name : "", std::string("expected ") + expected + ", found " + TypeName(j));
  }
  void Numbers(const char* name, const json& j, size_t min, size_t max) const {
    bool ok = j.is_array() && j.size() >= min && j.size() <= max;
    if (ok)
      for (auto& e : j) ok = ok && e.is_number();
    if (!ok)
      WrongType(name, j,
                "a list of " + std::to_string(min) +
                    (min == max ? "" : " to " + std::to_string(max)) + " numbers");
  }
  float Float(const char* name, const json& j) const {
    const std::optional<float> v = FloatOf(j);
    if (!v) Fail(*name ? name : "", kBeyondFieldReach);
    return *v;
  }
  int32_t Int32(const char* name, const json& j) const {
    // Integers above the signed 64-bit range are kept unsigned; either way, compare unconverted.
    const bool inRange = j.is_number_unsigned()
                             ? j.get<uint64_t>() <= static_cast<uint64_t>(INT32_MAX)
                             : j.get<int64_t>() >= INT32_MIN && j.get<int64_t>() <= INT32_MAX;
    if (!inRange) Fail(*name ? name : "", "integer out of the 32-bit range");
    return static_cast<int32_t>(j.get<int64_t>());
  }
  Object* ResolveObject(const char* name, const json& j) const {
    if (!j.is_string()) WrongType(name, j, "an object path");
    const std::string path = j.get<std::string>();
    Object* o = ctx_.world ? ctx_.world->FindByPath(path, ctx_.base) : nullptr;
    if (!o) Fail(*name ? name : "", "no object at path \"" + path + "\"");
    return o;
  }

  Component& c_;
  const json& fields_;
  const FieldReadContext& ctx_;
  std::set<std::string> used_;
  // Points at the element being visited and is null outside a list.
  const json* element_ = nullptr;
  std::string elementName_;
};

// Mirrors the reader's formats, writing null for empty references so that they load back as empty.
class Writer : public FieldVisitor {
 public:
  ordered_json out = ordered_json::object();

  void Visit(const char* name, bool& v) override { Put(name, v); }
  void Visit(const char* name, int32_t& v) override { Put(name, v); }
  void Visit(const char* name, float& v) override { Put(name, v); }
  void Visit(const char* name, std::string& v) override { Put(name, v); }
  void Visit(const char* name, Vec2& v) override { Put(name, ordered_json::array({v.x, v.y})); }
  void Visit(const char* name, Vec3& v) override {
    Put(name, ordered_json::array({v.x, v.y, v.z}));
  }
  void Visit(const char* name, Color& v) override {
    Put(name, ordered_json::array({v.r, v.g, v.b, v.a}));
  }
  void Visit(const char* name, Int3& v) override {
    Put(name, ordered_json::array({v.x, v.y, v.z}));
  }
  void Visit(const char* name, ObjectHandle& v) override {
    Put(name, v ? ordered_json(v->Path()) : ordered_json(nullptr));
  }
  void Visit(const char* name, RefBase& v) override {
    // component() is null once the owner is gone, so the path is asked only of a live object.
    Put(name, v.component() ? ordered_json(v.owner()->Path()) : ordered_json(nullptr));
  }
  void Visit(const char* name, TemplateRef& v) override {
    Put(name, v.name.empty() ? ordered_json(nullptr) : ordered_json(v.name));
  }
  void Visit(const char* name, AssetRef& v) override {
    Put(name, v.path.empty() ? ordered_json(nullptr) : ordered_json(v.path));
  }
  void Visit(const char* name, LayerMask& v) override { Put(name, v.names); }
  void VisitEnum(const char* name, int32_t& v, const std::vector<std::string>& names) override {
    // A value outside the names is written as its number instead of indexing past the end: with
    // three names, 1 gives the second name and 7 stays 7.
    Put(name,
        v >= 0 && static_cast<size_t>(v) < names.size() ? ordered_json(names[v]) : ordered_json(v));
  }
  void VisitList(const char* name, ListAccess& list) override {
    // A separate writer gathers the elements into its own array, so nested lists each fill their
    // own and reach the outer one as a single value.
    Writer inner;
    inner.listMode_ = true;
    for (size_t i = 0; i < list.Size(); ++i) list.VisitElement(inner, i);
    Put(name, inner.list_);
  }

 private:
  template <class T>
  void Put(const char* name, T&& v) {
    // Only an unnamed value in list mode is appended; the rest become keys of the object, in visit
    // order.
    if (listMode_ && !*name)
      list_.push_back(std::forward<T>(v));
    else
      out[name] = std::forward<T>(v);
  }
  bool listMode_ = false;
  ordered_json list_ = ordered_json::array();
};

}  // namespace

std::optional<float> FloatOf(const json& number) {
  const double d = number.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > kFieldReach) return std::nullopt;
  return static_cast<float>(d);
}

void ReadFields(Component& c, const json& fields, const FieldReadContext& ctx) {
  if (!fields.is_object())
    throw SceneError(ctx.file, ctx.objectPath, c.Kind(), "expected an object of fields");
  Reader r(c, fields, ctx);
  // Fields are set as they are visited, so an error part way leaves the earlier ones changed.
  c.Fields(r);
  r.Finish();
}

ordered_json WriteFields(Component& c) {
  Writer w;
  // Fields takes mutable references for the sake of reading; the writer leaves the values as they
  // are.
  c.Fields(w);
  return w.out;
}

}  // namespace engine
