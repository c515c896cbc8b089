/*
 * Registers the interface's component kinds and gives an image's sprite name, taken from its
 * sprite reference, or an empty string without one.
 */
#include "engine/ui/Widgets.h"

#include "engine/core/Kinds.h"
#include "engine/render/SpriteReference.h"

namespace engine::ui {

std::string Image::SpriteName() const {
  return sprite ? render::NameInReference(sprite.path) : std::string();
}

}  // namespace engine::ui

FP_REGISTER_KIND(engine::ui::Canvas)
FP_REGISTER_KIND(engine::ui::TextLabel)
FP_REGISTER_KIND(engine::ui::Image)
FP_REGISTER_KIND(engine::ui::Button)
FP_REGISTER_KIND(engine::ui::FocusGroup)
