/*
 * Holds the journal shared by all probes and the start step, which logs itself before copying a
 * template, so the copy's load entries come after it.
 */
#include "engine/core/Probe.h"

#include "engine/core/World.h"

namespace enginetest {

std::vector<std::string>& Journal() {
  static std::vector<std::string> j;
  return j;
}

void Probe::Start() {
  Journal().push_back(label + ".Start");
  if (spawnOnStart) {
    engine::Object* o = world().Instantiate(spawnOnStart.name, {1, 2, 0});
    spawned = o->handle();
  }
}

}  // namespace enginetest

FP_REGISTER_KIND(enginetest::Probe)
