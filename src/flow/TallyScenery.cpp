#include "flow/TallyScenery.h"

#include "engine/core/Kinds.h"
#include "engine/core/Object.h"
#include "engine/core/Platform.h"
#include "engine/core/Services.h"
#include "engine/render/Camera.h"
#include "engine/render/SkyGradient.h"
#include "engine/render/SpriteRenderer.h"

FP_REGISTER_KIND(game::TallyScenery)

namespace game {

namespace {

template <class T>
const T* Entry(const std::vector<T>& list, size_t i) {
  return i < list.size() ? &list[i] : nullptr;
}

void ShowPicture(const std::vector<engine::ObjectHandle>& renderers,
                 const engine::SpriteRef* picture) {
  if (!picture) return;
  for (const engine::ObjectHandle& o : renderers)
    if (o)
      if (auto* r = o->Get<engine::render::SpriteRenderer>()) r->sprite = *picture;
}

}  // namespace

void TallyScenery::Fields(engine::FieldVisitor& v) {
  v("scenes", scenes);
  v("bottoms", bottoms);
  v("tops", tops);
  v("farPictures", farPictures);
  v("nearPictures", nearPictures);
  v("far", far);
  v("near", near);
}

void TallyScenery::Start() {
  const engine::SceneControl* control = services().scenes;
  if (!control) return;
  size_t i = 0;
  while (i < scenes.size() && scenes[i] != control->PreviousSceneName()) ++i;
  if (i == scenes.size()) return;
  if (const engine::Color* c = Entry(bottoms, i))
    if (auto* camera = object().Get<engine::render::Camera>()) camera->background = *c;
  if (const engine::Color* c = Entry(tops, i))
    if (auto* sky = object().Get<engine::render::SkyGradient>()) sky->top = *c;
  ShowPicture(far, Entry(farPictures, i));
  ShowPicture(near, Entry(nearPictures, i));
}

}  // namespace game
