#pragma once
// Turns a draw list into pixels on an SDL renderer. Every screen draws through this one path: the
// world goes into a small fixed-size image that is enlarged by whole steps into the output, and the
// interface is drawn over it at the output's own resolution.
#include <SDL.h>

#include "engine/render/DrawList.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/sdl/SdlTextures.h"

namespace engine::sdl {

class SdlDraw {
 public:
  // `sprites` supplies the bitmap font (sheet "font"); text is skipped while it has none.
  SdlDraw(SDL_Renderer* renderer, SdlTextures& textures, const render::SpriteLibrary& sprites);
  ~SdlDraw();
  SdlDraw(const SdlDraw&) = delete;
  SdlDraw& operator=(const SdlDraw&) = delete;

  // Draws into the renderer's default target; presenting is left to the caller.
  void Draw(const render::DrawList& list);

 private:
  void DrawWorld(const render::DrawList& list);
  void DrawSprite(const render::SpriteDraw& sprite, const render::CameraView& camera);
  void DrawUi(const render::UiDraw& ui, Vec2 outputSize);

  SDL_Renderer* renderer_;
  SdlTextures& textures_;
  const render::SpriteLibrary& sprites_;
  SDL_Texture* world_ = nullptr;
};

}  // namespace engine::sdl
