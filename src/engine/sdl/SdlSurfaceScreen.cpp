#include "engine/sdl/SdlSurfaceScreen.h"

#include <SDL_image.h>

#include <stdexcept>

namespace engine::sdl {

SdlSurfaceScreen::SdlSurfaceScreen(const render::SpriteLibrary& sprites, int width, int height,
                                   Uint32 format, bool oneTexture) {
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format);
  if (!surface_) throw std::runtime_error(std::string("cannot create surface: ") + SDL_GetError());
  renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer_) {
    SDL_FreeSurface(surface_);
    throw std::runtime_error(std::string("cannot create software renderer: ") + SDL_GetError());
  }
  textures_ = std::make_unique<SdlTextures>(renderer_, oneTexture);
  draw_ = std::make_unique<SdlDraw>(renderer_, *textures_, sprites);
  draw_->SetOutputSurface(surface_);
}

SdlSurfaceScreen::~SdlSurfaceScreen() {
  // Both hold the renderer, and textures have to be destroyed before it; the renderer in turn
  // draws into the surface, which therefore goes last.
  draw_.reset();
  textures_.reset();
  SDL_DestroyRenderer(renderer_);
  SDL_FreeSurface(surface_);
}

void SdlSurfaceScreen::Present(const render::DrawList& list) {
  draw_->Draw(list);
  SDL_RenderPresent(renderer_);
}

bool SdlSurfaceScreen::SaveScreenshot(const std::string& pngPath) {
  return IMG_SavePNG(surface_, pngPath.c_str()) == 0;
}

Vec2 SdlSurfaceScreen::OutputSize() const {
  return {static_cast<float>(surface_->w), static_cast<float>(surface_->h)};
}

SDL_Color SdlSurfaceScreen::PixelAt(int x, int y) const {
  SDL_Color c{0, 0, 0, 0};
  // Outside the image the answer is fully transparent black, not an error.
  if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return c;
  // The pitch is in bytes, so the row is found before the cast to 4-byte pixels.
  const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
  const Uint32 pixel = reinterpret_cast<const Uint32*>(row)[x];
  SDL_GetRGBA(pixel, surface_->format, &c.r, &c.g, &c.b, &c.a);
  return c;
}

}  // namespace engine::sdl
