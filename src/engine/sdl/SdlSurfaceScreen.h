#pragma once
// A screen drawn by SDL's software renderer into a surface in memory: no window and no video
// driver needed. Used by headless runs and tests for screenshots through the same drawing path.
#include <SDL.h>

#include <memory>

#include "engine/render/Screen.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/sdl/SdlDraw.h"
#include "engine/sdl/SdlTextures.h"

namespace engine::sdl {

class SdlSurfaceScreen : public render::Screen {
 public:
  // `format`: the surface's pixel format (32-bit ARGB, the world image's own, unless a test asks
  // for a window's). `oneTexture`: the sheets in one texture, as a hardware renderer has them
  // (SdlTextures), for a test that they draw the same pixels.
  explicit SdlSurfaceScreen(const render::SpriteLibrary& sprites, int width = 1068,
                            int height = 600, Uint32 format = SDL_PIXELFORMAT_ARGB8888,
                            bool oneTexture = false);
  ~SdlSurfaceScreen() override;
  SdlSurfaceScreen(const SdlSurfaceScreen&) = delete;
  SdlSurfaceScreen& operator=(const SdlSurfaceScreen&) = delete;

  void Present(const render::DrawList& list) override;
  bool SaveScreenshot(const std::string& pngPath) override;
  Vec2 OutputSize() const override;

  // The drawn image (top row first).
  SDL_Surface* Surface() const { return surface_; }
  // Pixel of the drawn image at (x, y), origin top-left.
  SDL_Color PixelAt(int x, int y) const;

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlTextures> textures_;
  std::unique_ptr<SdlDraw> draw_;
};

}  // namespace engine::sdl
