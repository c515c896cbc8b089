#pragma once
// The order the interface is drawn in, which is also the order touches look through it from the
// back: root canvases by sorting order (creation order on ties), each tree depth first with
// parents before their children. Inactive objects and everything below them are left out.
#include <functional>

namespace engine {
class Object;
class World;
}  // namespace engine

namespace engine::ui {

void ForEachInDrawOrder(const World& w, const std::function<void(Object&)>& fn);

}  // namespace engine::ui
