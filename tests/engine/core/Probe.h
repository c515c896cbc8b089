#pragma once
// A tiny behaviour for engine tests: it records its lifecycle steps into a shared journal and can
// be told to run a sequence or copy a template when it starts.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Kinds.h"
#include "engine/core/Object.h"

namespace enginetest {

std::vector<std::string>& Journal();

class Probe : public engine::Behaviour {
  FP_KIND(Probe)
 public:
  std::string label;
  engine::TemplateRef spawnOnStart;
  engine::ObjectHandle target;
  int32_t count = 0;
  float speed = 0;
  std::vector<int32_t> numbers;
  engine::Ref<Probe> peer;
  engine::ObjectHandle spawned;

  void Fields(engine::FieldVisitor& v) override {
    v("label", label);
    v("spawnOnStart", spawnOnStart);
    v("target", target);
    v("count", count);
    v("speed", speed);
    v("numbers", numbers);
    v("peer", peer);
  }
  void Load() override { Journal().push_back(label + ".Load"); }
  void Start() override;
  void Update() override { Journal().push_back(label + ".Update"); }
};

}  // namespace enginetest
