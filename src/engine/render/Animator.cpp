#include "engine/render/Animator.h"

#include "engine/core/Kinds.h"
#include "engine/core/Object.h"
#include "engine/core/Services.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteReference.h"
#include "engine/render/SpriteRenderer.h"

namespace engine::render {

namespace {

const ClipRef* StateClip(const std::vector<ClipRef>& states, const std::string& name) {
  for (const ClipRef& s : states)
    if (s && NameInReference(s.path) == name) return &s;
  return nullptr;
}

}  // namespace

bool Animator::HasState(const std::string& stateName) const {
  return StateClip(states, stateName) != nullptr;
}

void Animator::Play(const std::string& stateName) {
  // Asking again for the state that plays must not restart it: behaviours ask every frame.
  if (stateName == state) return;
  if (!HasState(stateName)) return;
  state = stateName;
  stateTime = 0;
  Advance(0);
}

const AnimationClip* Animator::PlayingClip() {
  const SpriteLibrary* library = services().sprites;
  if (clip_ && clipLibrary_ == library && clipState_ == state) return clip_;
  if (library != clipLibrary_) shownFrame_ = nullptr;  // its frames are other frames
  const ClipRef* ref = StateClip(states, state);
  // A clip once found stays what the library finds for that reference.
  clip_ = ref && library ? library->FindClip(ref->path) : nullptr;
  clipState_ = state;
  clipLibrary_ = library;
  return clip_;
}

void Animator::Advance(float seconds) {
  const AnimationClip* clip = PlayingClip();
  if (!clip && !HasState(state)) return;
  stateTime += seconds * speed;
  if (stateTime < 0) stateTime = 0;
  const SpriteFrame* frame = clip ? clip->FrameAt(stateTime) : nullptr;
  SpriteRenderer* renderer = object().Get<SpriteRenderer>();
  if (!frame || !renderer) return;
  // Anyone may set the sprite: the same frame as last time is enough only while it still shows.
  if (frame == shownFrame_ && renderer->sprite.path == shownReference_) return;
  if (!frame->IsReference(renderer->sprite.path)) renderer->SetSprite(frame->Reference());
  shownFrame_ = frame;
  shownReference_ = renderer->sprite.path;
}

void Animator::OnEnterWorld() {
  std::string first = initialState;
  if (first.empty())
    for (const ClipRef& s : states)
      if (s) {
        first = NameInReference(s.path);
        break;
      }
  if (first.empty()) return;
  Play(first);
  // A state already named in the scene file keeps its time; its pose shows from the start.
  Advance(0);
}

}  // namespace engine::render

FP_REGISTER_KIND(engine::render::Animator)
