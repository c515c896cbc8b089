#pragma once
// Sheet images as textures of one renderer. Each sheet's PNG is read once; its pixels are kept on
// the CPU as well, because masked sprites are cut out there. On a hardware renderer the sheets and
// the cut-outs share one texture (an atlas): the renderer draws a run of copies from one texture
// as one draw call, and a call for each change of texture is what a frame cost there (a browser
// checks and forwards every call). A software renderer keeps a texture for each.
#include <SDL.h>

#include <map>
#include <string>
#include <tuple>

#include "engine/render/DrawList.h"
#include "engine/render/SpriteSheet.h"

namespace engine::sdl {

class SdlTextures {
 public:
  // The sheets share one texture on a hardware renderer; `oneTexture` decides it for any.
  explicit SdlTextures(SDL_Renderer* renderer);
  SdlTextures(SDL_Renderer* renderer, bool oneTexture);
  ~SdlTextures();
  SdlTextures(const SdlTextures&) = delete;
  SdlTextures& operator=(const SdlTextures&) = delete;

  // Where pixels are on the renderer: a texture and the rectangle of it that holds them.
  struct Region {
    SDL_Texture* texture = nullptr;
    SDL_Rect rect{};
  };

  // The frame's pixels; throws std::runtime_error naming the file when its sheet cannot be read.
  Region FrameRegion(const render::SpriteFrame& frame);
  // The frame's pixels in the sheet image, as the image stores them (RGBA, top row first).
  SDL_Surface* SheetPixels(const render::SpriteSheet& sheet);

  // The size of the sprite's frame, holding only the pixels that fall where the mask frame is
  // opaque, for this placement of sprite and mask.
  Region MaskedRegion(const render::SpriteDraw& draw);

  // Whether the sheets share one texture (while it has room).
  bool OneTexture() const { return useAtlas_; }
  // Where the sheets share one texture, one white pixel in it: a copy of it tinted fills a
  // rectangle in the same draw call as the sprites around it, where a fill would be a call of its
  // own. No texture elsewhere.
  Region White();

  // Drops every texture (they are reloaded on next use).
  void Clear();

 private:
  struct Sheet {
    SDL_Surface* pixels = nullptr;
    Region region;  // the whole image
  };
  Sheet& Load(const render::SpriteSheet& sheet);
  // The pixels on the renderer: in the atlas where there is one and room in it, else in a texture
  // of their own.
  Region Upload(SDL_Surface* pixels);
  // A free place of w x h in the atlas, a pixel apart from its neighbours; false when none is left.
  bool Place(int w, int h, SDL_Rect& at);

  // Sprite and mask frames with the placement of the mask relative to the sprite.
  using MaskKey = std::tuple<const render::SpriteFrame*, const render::SpriteFrame*, float, float,
                             float, float, float, float, float>;

  SDL_Renderer* renderer_;
  bool useAtlas_ = false;  // a hardware renderer
  SDL_Texture* atlas_ = nullptr;
  int atlasSize_ = 0;
  int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;  // rows of places: the next free one, its row's height
  std::map<std::string, Sheet> sheets_;       // by image path
  std::map<std::string, Sheet>::iterator last_ = sheets_.end();  // the one asked for last
  std::map<MaskKey, Region> masked_;
  Region white_;
  bool whiteTried_ = false;
};

}  // namespace engine::sdl
