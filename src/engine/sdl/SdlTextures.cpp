#include "engine/sdl/SdlTextures.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "engine/render/SpriteGeometry.h"
#include "engine/sdl/ImageFile.h"

namespace engine::sdl {

namespace {

// A mask pixel counts as opaque from half alpha up.
constexpr Uint8 kMaskCutoff = 128;
// Masked placements that change every frame would otherwise pile up.
constexpr size_t kMaxMaskedTextures = 512;
// The atlas's side in pixels (or the renderer's largest texture, if smaller): the game's sheets
// take a quarter of it.
constexpr int kAtlasSize = 1024;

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

namespace {

bool Hardware(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_ACCELERATED) &&
         !(info.flags & SDL_RENDERER_SOFTWARE);
}

}  // namespace

SdlTextures::SdlTextures(SDL_Renderer* renderer) : SdlTextures(renderer, Hardware(renderer)) {}

SdlTextures::SdlTextures(SDL_Renderer* renderer, bool oneTexture)
    : renderer_(renderer), useAtlas_(oneTexture) {
  SDL_RendererInfo info{};
  atlasSize_ = kAtlasSize;
  if (SDL_GetRendererInfo(renderer_, &info) == 0) {
    if (info.max_texture_width > 0) atlasSize_ = std::min(atlasSize_, info.max_texture_width);
    if (info.max_texture_height > 0) atlasSize_ = std::min(atlasSize_, info.max_texture_height);
  }
}

SdlTextures::~SdlTextures() {
  Clear();
}

void SdlTextures::Clear() {
  auto drop = [this](Region& r) {
    if (r.texture && r.texture != atlas_) SDL_DestroyTexture(r.texture);
  };
  for (auto& [key, region] : masked_) drop(region);
  masked_.clear();
  for (auto& [path, sheet] : sheets_) {
    drop(sheet.region);
    SDL_FreeSurface(sheet.pixels);
  }
  sheets_.clear();
  last_ = sheets_.end();
  if (atlas_) SDL_DestroyTexture(atlas_);
  atlas_ = nullptr;
  white_ = {};
  whiteTried_ = false;
  shelfX_ = shelfY_ = shelfH_ = 0;
}

bool SdlTextures::Place(int w, int h, SDL_Rect& at) {
  if (!useAtlas_ || w + 2 > atlasSize_) return false;
  if (!atlas_) {
    atlas_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                               atlasSize_, atlasSize_);
    if (!atlas_) {
      useAtlas_ = false;
      return false;
    }
    SDL_SetTextureBlendMode(atlas_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(atlas_, SDL_ScaleModeNearest);
    // Clear between the places: a GPU's new texture may hold anything.
    const std::vector<Uint32> clear(static_cast<size_t>(atlasSize_) * atlasSize_, 0);
    SDL_UpdateTexture(atlas_, nullptr, clear.data(), atlasSize_ * 4);
  }
  if (shelfX_ + w + 2 > atlasSize_) {
    shelfY_ += shelfH_;
    shelfX_ = shelfH_ = 0;
  }
  if (shelfY_ + h + 2 > atlasSize_) return false;
  at = {shelfX_ + 1, shelfY_ + 1, w, h};
  shelfX_ += w + 1;
  shelfH_ = std::max(shelfH_, h + 1);
  return true;
}

SdlTextures::Region SdlTextures::Upload(SDL_Surface* pixels) {
  SDL_Rect at{};
  if (Place(pixels->w, pixels->h, at) &&
      SDL_UpdateTexture(atlas_, &at, pixels->pixels, pixels->pitch) == 0)
    return {atlas_, at};
  return {MakeTexture(renderer_, pixels), {0, 0, pixels->w, pixels->h}};
}

SdlTextures::Sheet& SdlTextures::Load(const render::SpriteSheet& sheet) {
  // Every sprite drawn asks, most of them of the sheet the one before asked of.
  if (last_ != sheets_.end() && last_->first == sheet.ImagePath()) return last_->second;
  auto it = sheets_.find(sheet.ImagePath());
  if (it != sheets_.end()) {
    last_ = it;
    return it->second;
  }
  std::string why;
  SDL_Surface* loaded = LoadImageFile(sheet.ImagePath(), &why);
  if (!loaded) {
    throw std::runtime_error("sprite sheet '" + sheet.Name() + "': cannot read image " +
                             sheet.ImagePath() + ": " + why);
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) throw std::runtime_error(std::string("cannot convert image: ") + SDL_GetError());
  Sheet entry;
  entry.pixels = rgba;
  try {
    entry.region = Upload(rgba);
  } catch (...) {
    SDL_FreeSurface(rgba);
    throw;
  }
  last_ = sheets_.emplace(sheet.ImagePath(), entry).first;
  return last_->second;
}

SdlTextures::Region SdlTextures::White() {
  if (whiteTried_) return white_;
  whiteTried_ = true;
  // A block of three, so that the pixel in its middle has white all round whatever the sampling.
  const std::vector<Uint32> block(9, 0xffffffffu);
  SDL_Rect at{};
  if (Place(3, 3, at) && SDL_UpdateTexture(atlas_, &at, block.data(), 3 * 4) == 0)
    white_ = {atlas_, {at.x + 1, at.y + 1, 1, 1}};
  return white_;
}

SdlTextures::Region SdlTextures::FrameRegion(const render::SpriteFrame& frame) {
  const Region& sheet = Load(*frame.sheet).region;
  return {sheet.texture, {sheet.rect.x + frame.x, sheet.rect.y + frame.y, frame.w, frame.h}};
}

SDL_Surface* SdlTextures::SheetPixels(const render::SpriteSheet& sheet) {
  return Load(sheet).pixels;
}

SdlTextures::Region SdlTextures::MaskedRegion(const render::SpriteDraw& draw) {
  const render::SpriteFrame& frame = *draw.frame;
  const render::SpriteFrame& mask = *draw.mask;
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
  if (masked_.size() >= kMaxMaskedTextures) {
    // (Their places in the atlas are not used again: new cut-outs get textures of their own.)
    for (auto& [k, region] : masked_)
      if (region.texture != atlas_) SDL_DestroyTexture(region.texture);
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
      Uint32 pixel = 0;
      const int sx = frame.x + col, sy = frame.y + row;
      if (sx >= 0 && sy >= 0 && sx < source->w && sy < source->h) pixel = *PixelAt(source, sx, sy);
      // The centre of this pixel in the world, then in the mask frame.
      const Vec2 framePoint{col + 0.5f, frame.h - row - 0.5f};
      const Vec2 world = render::FramePointToWorld(frame, framePoint, draw.position, draw.scale,
                                                   draw.rotationDegrees);
      const Vec2 m = render::WorldToFramePoint(mask, world, draw.maskPosition, draw.maskScale);
      bool shown = false;
      // A point far outside the mask (or not a number at all) is outside it.
      if (std::fabs(m.x) < mask.w + 1.0f && std::fabs(m.y) < mask.h + 1.0f) {
        const int mc = static_cast<int>(std::floor(m.x));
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

  Region region;
  try {
    region = Upload(out);
  } catch (...) {
    SDL_FreeSurface(out);
    throw;
  }
  SDL_FreeSurface(out);
  masked_.emplace(key, region);
  return region;
}

}  // namespace engine::sdl
