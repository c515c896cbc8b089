#pragma once
// Draws one sprite at its object's placement: flipped by a negative scale, tinted, sorted by order.
// A masked sprite shows only where the mask object's sprite is opaque.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace engine::render {

struct SpriteFrame;

class SpriteRenderer : public Component {
  FP_KIND(SpriteRenderer)
 public:
  SpriteRef sprite;
  Color color;
  bool enabled = true;  // shown or hidden
  int32_t sortingOrder = 0;
  ObjectHandle mask;  // an object with a SpriteMask: show this sprite only inside it

  void Fields(FieldVisitor& v) override {
    v("sprite", sprite);
    v("color", color);
    v("enabled", enabled);
    v("sortingOrder", sortingOrder);
    v("mask", mask);
  }

  // The sprite's name (its frame name, e.g. "Carrot"); empty without a sprite.
  std::string SpriteName() const;
  void SetSprite(const std::string& reference) { sprite.path = reference; }
  // World bounds of the drawn sprite (empty at the object's position without a sprite).
  Rect Bounds() const;
  const SpriteFrame* Frame() const;
};

// A mask for masked sprites: opaque where its own sprite is opaque. It draws nothing itself.
class SpriteMask : public Component {
  FP_KIND(SpriteMask)
 public:
  SpriteRef sprite;
  void Fields(FieldVisitor& v) override { v("sprite", sprite); }
};

}  // namespace engine::render
