#include "engine/sdl/SdlDraw.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>
#include <vector>

#include "engine/render/ScreenLayout.h"
#include "engine/render/TextLayout.h"

namespace engine::sdl {

namespace {

Uint8 Channel(float v) {
  return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

void Tint(SDL_Texture* texture, const Color& c) {
  SDL_SetTextureColorMod(texture, Channel(c.r), Channel(c.g), Channel(c.b));
  SDL_SetTextureAlphaMod(texture, Channel(c.a));
}

SDL_Rect SourceRect(const render::SpriteFrame& frame) {
  return {frame.x, frame.y, frame.w, frame.h};
}

// Edges snapped to whole output pixels, so equal glyphs come out equally wide.
SDL_FRect ToSdl(const render::PixelRect& r) {
  const float x0 = std::round(r.x), y0 = std::round(r.y);
  return {x0, y0, std::round(r.x + r.w) - x0, std::round(r.y + r.h) - y0};
}

}  // namespace

SdlDraw::SdlDraw(SDL_Renderer* renderer, SdlTextures& textures,
                 const render::SpriteLibrary& sprites)
    : renderer_(renderer), textures_(textures), sprites_(sprites) {}

SdlDraw::~SdlDraw() {
  if (world_) SDL_DestroyTexture(world_);
}

void SdlDraw::Draw(const render::DrawList& list) {
  if (!world_) {
    world_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                               render::kWorldTargetWidth, render::kWorldTargetHeight);
    if (!world_) {
      throw std::runtime_error(std::string("cannot create the world image: ") + SDL_GetError());
    }
    SDL_SetTextureScaleMode(world_, SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(world_, SDL_BLENDMODE_NONE);
  }
  DrawWorld(list);

  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  const Vec2 output{static_cast<float>(w), static_cast<float>(h)};
  // The bars around the world image, where the output's shape differs from it, are the sky.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, Channel(list.clear.r), Channel(list.clear.g),
                         Channel(list.clear.b), 255);
  SDL_RenderClear(renderer_);
  const SDL_FRect dest = ToSdl(render::FitWorld(output).dest);
  SDL_RenderCopyF(renderer_, world_, nullptr, &dest);

  for (const auto& ui : list.ui) DrawUi(ui, output);
}

void SdlDraw::DrawWorld(const render::DrawList& list) {
  SDL_SetRenderTarget(renderer_, world_);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, Channel(list.clear.r), Channel(list.clear.g),
                         Channel(list.clear.b), 255);
  SDL_RenderClear(renderer_);

  std::vector<size_t> order(list.sprites.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return list.sprites[a].sortingOrder < list.sprites[b].sortingOrder;
  });
  for (size_t i : order) DrawSprite(list.sprites[i], list.camera);

  SDL_SetRenderTarget(renderer_, nullptr);
}

void SdlDraw::DrawSprite(const render::SpriteDraw& sprite, const render::CameraView& camera) {
  if (!sprite.frame || !sprite.frame->sheet || sprite.tint.a <= 0) return;
  const auto placed = render::PlaceSprite(*sprite.frame, sprite.position, sprite.scale,
                                          sprite.rotationDegrees, camera);
  if (placed.dest.w <= 0 || placed.dest.h <= 0) return;

  SDL_Texture* texture = nullptr;
  SDL_Rect source{};
  if (sprite.mask && sprite.mask->sheet) {
    texture = textures_.MaskedTexture(sprite);
    source = {0, 0, sprite.frame->w, sprite.frame->h};
  } else {
    texture = textures_.SheetTexture(*sprite.frame->sheet);
    source = SourceRect(*sprite.frame);
  }
  Tint(texture, sprite.tint);
  const SDL_FRect dest = ToSdl(placed.dest);
  const SDL_FPoint center{placed.center.x, placed.center.y};
  const int flip =
      (placed.flipX ? SDL_FLIP_HORIZONTAL : 0) | (placed.flipY ? SDL_FLIP_VERTICAL : 0);
  // The plain copy where nothing turns: the software renderer's turning path is far slower.
  if (flip == 0 && placed.angleClockwise == 0) {
    SDL_RenderCopyF(renderer_, texture, &source, &dest);
    return;
  }
  SDL_RenderCopyExF(renderer_, texture, &source, &dest, placed.angleClockwise, &center,
                    static_cast<SDL_RendererFlip>(flip));
}

void SdlDraw::DrawUi(const render::UiDraw& ui, Vec2 output) {
  const auto fit = render::FitCanvas(output);
  switch (ui.kind) {
    case render::UiKind::Solid: {
      const SDL_FRect rect = ToSdl(render::CanvasToOutput(ui.rect, fit, output));
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(renderer_, Channel(ui.color.r), Channel(ui.color.g),
                             Channel(ui.color.b), Channel(ui.color.a));
      SDL_RenderFillRectF(renderer_, &rect);
      break;
    }
    case render::UiKind::Image: {
      if (!ui.image || !ui.image->sheet) break;
      SDL_Texture* texture = textures_.SheetTexture(*ui.image->sheet);
      Tint(texture, ui.color);
      const SDL_Rect source = SourceRect(*ui.image);
      const SDL_FRect rect = ToSdl(render::CanvasToOutput(ui.rect, fit, output));
      SDL_RenderCopyF(renderer_, texture, &source, &rect);
      break;
    }
    case render::UiKind::Text: {
      const render::SpriteSheet* font = sprites_.FindSheet("font");
      if (!font || ui.text.empty()) break;
      SDL_Texture* texture = textures_.SheetTexture(*font);
      Tint(texture, ui.color);
      for (const auto& glyph :
           render::LayoutText(*font, ui.text, ui.fontSize, ui.rect, ui.alignment)) {
        const SDL_Rect source = SourceRect(*glyph.frame);
        const SDL_FRect rect = ToSdl(render::CanvasToOutput(glyph.rect, fit, output));
        SDL_RenderCopyF(renderer_, texture, &source, &rect);
      }
      break;
    }
  }
}

}  // namespace engine::sdl
