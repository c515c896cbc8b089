#pragma once
// A sky that changes colour from the bottom of the view to its top, beside the main camera: the
// camera's background is the colour at the bottom, `top` the colour at the top, in `bands` flat
// bands of even height, as a pixel-art sky is painted. It fills the world's view and the bars
// beside it alike, row by row.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace engine::render {

class SkyGradient : public Component {
  FP_KIND(SkyGradient)
 public:
  Color top{0.55f, 0.75f, 0.95f, 1};  // the colour of the view's top band
  int32_t bands = 10;                 // flat bands from bottom to top; 1 or fewer: the top alone

  void Fields(FieldVisitor& v) override {
    v("top", top);
    v("bands", bands);
  }
};

}  // namespace engine::render
