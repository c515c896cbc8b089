/*
 * Splits the call text into path, kind and operation, then resolves them in turn to an object, its
 * component and a Behaviour. The first step that fails ends the run through Refuse, so the log
 * line tells which step it was and the caller gets false.
 */
#include "engine/ui/ButtonCall.h"

#include <stdexcept>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Services.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"

namespace engine::ui {

namespace {

bool Refuse(World& w, const std::string& call, const std::string& why) {
  if (Log* log = w.services().log) log->Write("button call \"" + call + "\": " + why);
  return false;
}

}  // namespace

bool RunButtonCall(World& w, const std::string& call) {
  // The last colon splits, so the path may hold colons and dots itself; the dot is looked for only
  // after it. In "HUD:CanvasManager.DirLeft" colon is 3 and dot is 17.
  const auto colon = call.rfind(':');
  const auto dot = colon == std::string::npos ? std::string::npos : call.find('.', colon);
  if (dot == std::string::npos || colon == 0 || dot == colon + 1 || dot + 1 == call.size())
    return Refuse(w, call, "expected \"<object path>:<Kind>.<Operation>\"");
  const std::string path = call.substr(0, colon);
  const std::string kind = call.substr(colon + 1, dot - colon - 1);
  const std::string operation = call.substr(dot + 1);

  Object* target = nullptr;
  try {
    target = w.FindByPath(path);
  } catch (const std::exception&) {
    target = nullptr;  // a malformed "[k]" in the path names nothing
  }
  if (!target) return Refuse(w, call, "no object \"" + path + "\"");
  Component* component = target->GetByKind(kind);
  if (!component) return Refuse(w, call, "\"" + path + "\" has no " + kind);
  auto* behaviour = dynamic_cast<Behaviour*>(component);
  if (!behaviour) return Refuse(w, call, kind + " takes no operations");
  if (!behaviour->Call(operation)) return Refuse(w, call, kind + " has no operation " + operation);
  return true;
}

}  // namespace engine::ui
