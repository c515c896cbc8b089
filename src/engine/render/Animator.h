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
struct SpriteFrame;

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

 private:
  // The clip of `state`, found again only when another state plays (or `state` is set by hand)
  // or the sprites change: an animator advances every frame. `states` is configuration, read
  // from the scene file before the animator enters the world.
  const AnimationClip* PlayingClip();

  std::string clipState_;                // the state `clip_` is the clip of
  const void* clipLibrary_ = nullptr;    // the sprites it came from
  const AnimationClip* clip_ = nullptr;  // none: not found, looked for again
  // The frame last shown and its reference, to tell cheaply that the sprite still shows it.
  const SpriteFrame* shownFrame_ = nullptr;
  std::string shownReference_;
};

}  // namespace engine::render
