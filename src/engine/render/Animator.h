#pragma once
// Plays named animation states on its object's sprite. Each state is a clip of sprite frames
// ("<sheet>/<clip>"); the state's name is the clip's name. Playing the state that already plays
// lets it run on; a speed of 0 freezes the pose.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine::render {

struct AnimationClip;

class Animator : public Component {
  FP_KIND(Animator)
 public:
  std::vector<ClipRef> states;
  std::string initialState;  // empty: the first state
  float speed = 1;
  // State fields (dumped): the playing state and its time.
  std::string state;
  float stateTime = 0;

  void Fields(FieldVisitor& v) override {
    v("states", states);
    v("initialState", initialState);
    v("speed", speed);
    v("state", state);
    v("stateTime", stateTime);
  }

  void Play(const std::string& stateName);
  bool HasState(const std::string& stateName) const;
  // Advances the playing clip by `seconds` x speed and shows its frame (the engine calls this
  // once a frame with the frame time).
  void Advance(float seconds);

  void OnEnterWorld() override;
};

}  // namespace engine::render
