#pragma once
// Pictures that a behaviour draws for a moment without objects of their own: dust, a flash,
// points that rise and fade. They are drawn over the scene's sprites in the order given, and
// never take part in play: nothing collides with them and nothing looks them up. The nudge moves
// the whole picture of the world (a shake) and nothing else: the camera the game reads, and the
// interface, stay where they are.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::render {

struct EffectSprite {
  std::string sprite;  // "sheet/Frame"
  Vec2 position{};     // world position of the frame's pivot
  Vec2 scale{1, 1};
  Color tint{};
  int sortingOrder = 0;
};

class Effects : public Component {
  FP_KIND(Effects)
 public:
  std::vector<EffectSprite> sprites;  // this frame's, filled anew by their owner
  Vec2 nudge{};                       // world units the picture of the world is moved by
};

}  // namespace engine::render
