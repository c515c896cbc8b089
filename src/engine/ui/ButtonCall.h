#pragma once
// Runs one operation that a button names in the scene file: "<object path>:<Kind>.<Operation>",
// e.g. "HUD:CanvasManager.DirLeft". A call that names nothing that exists writes one line to the
// log and does nothing else.
#include <string>

namespace engine {
class World;
}

namespace engine::ui {

// True when the operation ran.
bool RunButtonCall(World& w, const std::string& call);

}  // namespace engine::ui
