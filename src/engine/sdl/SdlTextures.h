#pragma once
// Sheet images as textures of one renderer. Each sheet's PNG is read once; its pixels are kept on
// the CPU as well, because masked sprites are cut out there into textures of their own.
#include <SDL.h>

#include <map>
#include <string>
#include <tuple>

#include "engine/render/DrawList.h"
#include "engine/render/SpriteSheet.h"

namespace engine::sdl {

class SdlTextures {
 public:
  explicit SdlTextures(SDL_Renderer* renderer);
  ~SdlTextures();
  SdlTextures(const SdlTextures&) = delete;
  SdlTextures& operator=(const SdlTextures&) = delete;

  // The whole sheet image; throws std::runtime_error naming the file when it cannot be read.
  SDL_Texture* SheetTexture(const render::SpriteSheet& sheet);
  // The frame's pixels in the sheet image, as the image stores them (RGBA, top row first).
  SDL_Surface* SheetPixels(const render::SpriteSheet& sheet);

  // A texture the size of the sprite's frame holding only the pixels that fall where the mask
  // frame is opaque, for this placement of sprite and mask.
  SDL_Texture* MaskedTexture(const render::SpriteDraw& draw);

  // Drops every texture (they are reloaded on next use).
  void Clear();

 private:
  struct Sheet {
    SDL_Surface* pixels = nullptr;
    SDL_Texture* texture = nullptr;
  };
  Sheet& Load(const render::SpriteSheet& sheet);

  // Sprite and mask frames with the placement of the mask relative to the sprite.
  using MaskKey = std::tuple<const render::SpriteFrame*, const render::SpriteFrame*, float, float,
                             float, float, float, float, float>;

  SDL_Renderer* renderer_;
  std::map<std::string, Sheet> sheets_;  // by image path
  std::map<MaskKey, SDL_Texture*> masked_;
};

}  // namespace engine::sdl
