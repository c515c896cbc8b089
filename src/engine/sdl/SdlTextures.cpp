/*
 * Loads sheet images on first use and keeps each as a CPU surface and a texture in a map keyed by
 * image path. Masked sprites are built from those surfaces pixel by pixel, uploaded, and cached by
 * the sprite's placement relative to its mask. The textures belong to the renderer passed in, so
 * this object has to be cleared or destroyed before that renderer is.
 */
#include "engine/sdl/SdlTextures.h"

#include <SDL_image.h>

#include <cmath>
#include <stdexcept>

#include "engine/render/SpriteGeometry.h"

namespace engine::sdl {

namespace {

// A mask pixel counts as opaque from half alpha up.
constexpr Uint8 kMaskCutoff = 128;
// Masked placements that change every frame would otherwise pile up.
constexpr size_t kMaxMaskedTextures = 512;

SDL_Texture* MakeTexture(SDL_Renderer* renderer, SDL_Surface* surface) {
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
  if (!texture) throw std::runtime_error(std::string("cannot create texture: ") + SDL_GetError());
  // Blending makes alpha-0 pixels invisible, which masked textures rely on; nearest sampling keeps
  // pixel edges hard when scaled.
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
  return texture;
}

// The row offset is added in bytes, the column in 4-byte pixels: with a pitch of 64, (3, 2) lies
// at byte 2 * 64 + 3 * 4 = 140. Nothing is bounds-checked here; callers do that first.
Uint32* PixelAt(SDL_Surface* s, int x, int y) {
  return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch) + x;
}

}  // namespace

SdlTextures::SdlTextures(SDL_Renderer* renderer) : renderer_(renderer) {}

SdlTextures::~SdlTextures() {
  Clear();
}

// Pointers handed out earlier by SheetTexture, SheetPixels and MaskedTexture dangle after this.
void SdlTextures::Clear() {
  for (auto& [key, texture] : masked_) SDL_DestroyTexture(texture);
  masked_.clear();
  for (auto& [path, sheet] : sheets_) {
    if (sheet.texture) SDL_DestroyTexture(sheet.texture);
    SDL_FreeSurface(sheet.pixels);
  }
  sheets_.clear();
}

SdlTextures::Sheet& SdlTextures::Load(const render::SpriteSheet& sheet) {
  auto it = sheets_.find(sheet.ImagePath());
  if (it != sheets_.end()) return it->second;
  SDL_Surface* loaded = IMG_Load(sheet.ImagePath().c_str());
  if (!loaded) {
    throw std::runtime_error("sprite sheet '" + sheet.Name() + "': cannot read image " +
                             sheet.ImagePath() + ": " + IMG_GetError());
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) throw std::runtime_error(std::string("cannot convert image: ") + SDL_GetError());
  Sheet entry;
  entry.pixels = rgba;
  // The entry is stored only once both halves exist, so a failed upload leaves nothing in the map
  // and the next call tries again.
  try {
    entry.texture = MakeTexture(renderer_, rgba);
  } catch (...) {
    SDL_FreeSurface(rgba);
    throw;
  }
  // References into a std::map survive later insertions, so this one stays good until Clear.
  return sheets_.emplace(sheet.ImagePath(), entry).first->second;
}

SDL_Texture* SdlTextures::SheetTexture(const render::SpriteSheet& sheet) {
  return Load(sheet).texture;
}

SDL_Surface* SdlTextures::SheetPixels(const render::SpriteSheet& sheet) {
  return Load(sheet).pixels;
}

SDL_Texture* SdlTextures::MaskedTexture(const render::SpriteDraw& draw) {
  const render::SpriteFrame& frame = *draw.frame;
  const render::SpriteFrame& mask = *draw.mask;
  // Offsets, not positions, go into the key: a sprite at x 10 with its mask at 12 shares its
  // texture with the pair at 20 and 22. Floats compare exactly, so the slightest change of offset,
  // scale or rotation makes a new entry.
  const MaskKey key{&frame,
                    &mask,
                    draw.maskPosition.x - draw.position.x,
                    draw.maskPosition.y - draw.position.y,
                    draw.scale.x,
                    draw.scale.y,
                    draw.maskScale.x,
                    draw.maskScale.y,
                    draw.rotationDegrees};
  if (auto it = masked_.find(key); it != masked_.end()) return it->second;
  // The whole cache is dropped at once, so a returned texture is only good until a later call with
  // a new placement; use it before asking for another.
  if (masked_.size() >= kMaxMaskedTextures) {
    for (auto& [k, texture] : masked_) SDL_DestroyTexture(texture);
    masked_.clear();
  }

  SDL_Surface* source = SheetPixels(*frame.sheet);
  SDL_Surface* maskPixels = SheetPixels(*mask.sheet);
  SDL_Surface* out =
      SDL_CreateRGBSurfaceWithFormat(0, frame.w, frame.h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!out) throw std::runtime_error(std::string("cannot create surface: ") + SDL_GetError());

  const Uint32 alphaMask = out->format->Amask;
  for (int row = 0; row < frame.h; ++row) {
    for (int col = 0; col < frame.w; ++col) {
      // Stays transparent where the frame reaches beyond its sheet image.
      Uint32 pixel = 0;
      const int sx = frame.x + col, sy = frame.y + row;
      if (sx >= 0 && sy >= 0 && sx < source->w && sy < source->h) pixel = *PixelAt(source, sx, sy);
      // The centre of this pixel in the world, then in the mask frame.
      const Vec2 framePoint{col + 0.5f, frame.h - row - 0.5f};
      const Vec2 world = render::FramePointToWorld(frame, framePoint, draw.position, draw.scale,
                                                   draw.rotationDegrees);
      const Vec2 m = render::WorldToFramePoint(mask, world, draw.maskPosition, draw.maskScale);
      bool shown = false;
      // Converting an infinite or NaN float to int is undefined, so such points count as hidden.
      if (std::isfinite(m.x) && std::isfinite(m.y)) {
        const int mc = static_cast<int>(std::floor(m.x));
        // Frame points run y up, image rows run down: in a mask 10 high, m.y = 0.5 gives row 10 -
        // 1 - 0 = 9, the bottom one.
        const int mr = mask.h - 1 - static_cast<int>(std::floor(m.y));
        const int mx = mask.x + mc, my = mask.y + mr;
        if (mc >= 0 && mr >= 0 && mc < mask.w && mr < mask.h && mx >= 0 && my >= 0 &&
            mx < maskPixels->w && my < maskPixels->h) {
          Uint8 r, g, b, a;
          SDL_GetRGBA(*PixelAt(maskPixels, mx, my), maskPixels->format, &r, &g, &b, &a);
          shown = a >= kMaskCutoff;
        }
      }
      *PixelAt(out, col, row) = shown ? pixel : (pixel & ~alphaMask);
    }
  }

  SDL_Texture* texture = nullptr;
  try {
    texture = MakeTexture(renderer_, out);
  } catch (...) {
    SDL_FreeSurface(out);
    throw;
  }
  SDL_FreeSurface(out);
  masked_.emplace(key, texture);
  return texture;
}

}  // namespace engine::sdl
