#include "engine/render/Presentation.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Display.h"
#include "engine/core/KindList.h"
#include "engine/core/Object.h"
#include "engine/core/Services.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Effects.h"
#include "engine/render/ScreenLayout.h"
#include "engine/render/SkyGradient.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tiles/Grid.h"
#include "engine/tiles/GridGeometry.h"
#include "engine/tiles/TileMap.h"
#include "engine/tiles/TileSet.h"
#include "engine/ui/CanvasOrder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"

namespace engine::render {

namespace {

bool Shown(const Object& o) {
  return !o.destroyed() && o.ActiveInHierarchy();
}

const SpriteFrame* FrameOf(const SpriteLibrary& sprites, const AssetRef& ref) {
  return ref ? sprites.FindFrame(ref.path) : nullptr;
}

// A sprite behind a mask that shows nothing (gone, inactive or without a shape) is left out.
void AddSprite(const SpriteRenderer& r, const SpriteLibrary& sprites, DrawList& list) {
  const SpriteFrame* frame = FrameOf(sprites, r.sprite);
  if (!frame) return;
  const Object& o = r.object();
  const Affine placement = o.LocalToWorld();
  const Vec3 position = placement.Apply({0, 0, 0});
  const Vec3 scale = placement.LossyScale();
  SpriteDraw d;
  d.frame = frame;
  d.position = position.xy();
  d.scale = scale.xy();
  d.rotationDegrees = placement.RotationDegrees();
  d.tint = r.color;
  d.sortingOrder = r.sortingOrder;
  if (r.mask) {
    const Object& m = *r.mask;
    const SpriteMask* mask = Shown(m) ? m.Get<SpriteMask>() : nullptr;
    d.mask = mask ? FrameOf(sprites, mask->sprite) : nullptr;
    if (!d.mask) return;
    const Affine maskPlacement = m.LocalToWorld();
    d.maskPosition = maskPlacement.Apply({0, 0, 0}).xy();
    d.maskScale = maskPlacement.LossyScale().xy();
  }
  list.sprites.push_back(d);
}

void AddTiles(const tiles::TileMap& map, const Rect& view, const SpriteLibrary& sprites,
              double gameTime, DrawList& list) {
  if (!map.grid()) return;
  // Worked out once for the whole map: the grid's placement.
  const tiles::GridGeometry grid = map.grid()->Geometry();
  // The frames of the last few pictures shown, known by the tile's own copy of the name: a view
  // shows a handful of pictures, mixed along its rows, and a name looked up is a hash of it.
  struct Known {
    const std::string* sprite = nullptr;
    const SpriteFrame* frame = nullptr;
  };
  std::array<Known, 8> known{};
  size_t next = 0;
  map.ForEachTileIn(view, [&](Int3 cell, const tiles::Tile& tile) {
    const std::string& sprite = tile.SpriteAt(gameTime);
    auto found = std::find_if(known.begin(), known.end(),
                              [&](const Known& k) { return k.sprite == &sprite; });
    if (found == known.end()) {
      found = known.begin() + static_cast<std::ptrdiff_t>(next);
      next = (next + 1) % known.size();
      *found = {&sprite, sprites.FindFrame(sprite)};
    }
    const SpriteFrame* frame = found->frame;
    if (!frame) return;
    // Each tile's image is centred on its cell, whatever the frame's own pivot.
    const Vec2 centre = grid.CellCenter(tiles::Cell{cell.x, cell.y, 0});
    const Vec2 size = frame->SizeInUnits();
    SpriteDraw d;
    d.frame = frame;
    d.position = {centre.x + (frame->pivot.x - 0.5f) * size.x,
                  centre.y + (frame->pivot.y - 0.5f) * size.y};
    d.tint = map.color;
    d.sortingOrder = map.sortingOrder;
    list.sprites.push_back(d);
  });
}

TextAlignment AlignmentOf(ui::TextLabel::Align a) {
  switch (a) {
    case ui::TextLabel::Align::Left:
      return TextAlignment::Left;
    case ui::TextLabel::Align::Right:
      return TextAlignment::Right;
    case ui::TextLabel::Align::Center:
      break;
  }
  return TextAlignment::Center;
}

// The button whose picture an image is: the button on its own object, or its parent's button
// when that names the image's object as its picture.
const ui::Button* ButtonShowing(const ui::Image& image) {
  const Object& o = image.object();
  if (const auto* own = o.Get<ui::Button>(); own && !own->picture) return own;
  if (const Object* parent = o.parent())
    if (const auto* b = parent->Get<ui::Button>(); b && b->picture.get() == &o) return b;
  return nullptr;
}

// The picture an image shows: a held button's pressed sprite, else its own sprite.
const AssetRef* PictureOf(const ui::Image& image) {
  if (const auto* button = ButtonShowing(image)) {
    if (button->held > 0 && button->pressedSprite) return &button->pressedSprite;
    if (!image.sprite && button->normalSprite) return &button->normalSprite;
  }
  return &image.sprite;
}

// The text in the outline's colour, moved one font pixel each way (sides and corners), so its
// glyphs drawn over them stand in a ring of that colour.
void AddOutline(UiDraw text, Color outline, const SpriteLibrary& sprites, DrawList& list) {
  const SpriteSheet* font = sprites.FindSheet("font");
  const int lineHeight = font ? font->LineHeight() : 0;
  if (lineHeight <= 0) return;
  const float px = text.fontSize / static_cast<float>(lineHeight);
  const Rect at = text.rect;
  text.color = outline;
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      if (dx == 0 && dy == 0) continue;
      text.rect = {at.x + static_cast<float>(dx) * px, at.y + static_cast<float>(dy) * px, at.w,
                   at.h};
      list.ui.push_back(text);
    }
  }
}

void AddInterface(const Object& o, const SpriteLibrary& sprites, Vec2 canvasSize, DrawList& list) {
  const auto* rect = o.Get<ui::RectTransform>();
  if (!rect) return;
  const Rect where = rect->CanvasRect(canvasSize);
  for (const auto& c : o.components()) {
    if (const auto* image = As<ui::Image>(c.get())) {
      if (!image->enabled) continue;
      UiDraw d;
      d.rect = where;
      d.color = image->color;
      const AssetRef* picture = PictureOf(*image);
      if (*picture) {
        d.image = sprites.FindFrame(picture->path);
        if (!d.image) continue;
        d.kind = UiKind::Image;
      } else {
        d.kind = UiKind::Solid;
      }
      list.ui.push_back(d);
    } else if (const auto* label = As<ui::TextLabel>(c.get())) {
      if (!label->enabled) continue;
      UiDraw d;
      d.rect = where;
      d.kind = UiKind::Text;
      d.text = label->text;
      d.fontSize = label->fontSize;
      d.alignment = AlignmentOf(label->alignment);
      if (label->outline.a > 0) AddOutline(d, label->outline, sprites, list);
      d.color = label->color;
      list.ui.push_back(d);
    }
  }
}

}  // namespace

void AdvanceAnimators(World& w, float dt) {
  // An animator changes no object, so the list holds through the walk.
  for (Animator* animator : KindList<Animator>::Of(w))
    if (Shown(animator->object())) animator->Advance(dt);
}

DrawList BuildDrawList(World& w, const SpriteLibrary& sprites, double gameTime) {
  DrawList list;
  BuildDrawList(w, sprites, gameTime, list);
  return list;
}

void BuildDrawList(World& w, const SpriteLibrary& sprites, double gameTime, DrawList& list) {
  // Emptied, not made anew: its lists keep their room from the frame before.
  list.camera = {};
  list.clear = list.clearTop = Color{0, 0, 0, 1};
  list.skyBands = 0;
  list.sprites.clear();
  list.ui.clear();
  const Camera* camera = Camera::Main(w);
  Rect view = ViewRect(list.camera);
  if (camera) {
    list.camera.center = camera->object().Position().xy();
    list.camera.orthoSize = camera->orthographicSize;
    list.clear = camera->background;
    if (const auto* sky = camera->object().Get<SkyGradient>()) {
      list.clearTop = sky->top;
      list.skyBands = sky->bands;
    }
    view = camera->ViewRect();
  }
  // A shaken picture shows a strip past the camera's view: its tiles are drawn too.
  Vec2 nudge{};
  for (Effects* e : KindList<Effects>::Of(w))
    if (Shown(e->object())) nudge += e->nudge;
  if (nudge.x != 0 || nudge.y != 0) {
    const float mx = std::abs(nudge.x), my = std::abs(nudge.y);
    view = {view.x - mx, view.y - my, view.w + 2 * mx, view.h + 2 * my};
  }

  // The scene's sprites and tile maps, in creation order.
  for (Component* c : KindList<SpriteRenderer, tiles::TileMap>::Of(w)) {
    if (!Shown(c->object())) continue;
    if (const auto* r = As<SpriteRenderer>(c)) {
      if (r->enabled) AddSprite(*r, sprites, list);
    } else {
      AddTiles(*static_cast<const tiles::TileMap*>(c), view, sprites, gameTime, list);
    }
  }

  // Effects over the sprites; a nudge moves the picture, never the camera.
  for (Effects* e : KindList<Effects>::Of(w)) {
    if (!Shown(e->object())) continue;
    for (const EffectSprite& fx : e->sprites) {
      SpriteDraw d;
      d.frame = sprites.FindFrame(fx.sprite);
      if (!d.frame) continue;
      d.position = fx.position;
      d.scale = fx.scale;
      d.tint = fx.tint;
      d.sortingOrder = fx.sortingOrder;
      list.sprites.push_back(d);
    }
  }
  list.camera.center += nudge;

  const Vec2 canvasSize = CanvasSizeOf(w.services().display);
  for (Object* o : ui::DrawOrderOf(w).objects) AddInterface(*o, sprites, canvasSize, list);
}

}  // namespace engine::render
