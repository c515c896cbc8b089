#pragma once
// The game's window: resizable, drawn by a hardware renderer with vsync where the system offers
// one, by SDL's software renderer where OpenGL would draw in software anyway or nothing else
// opens (see WindowRenderer.h), through the same drawing path as every other screen.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/Screen.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/sdl/SdlDraw.h"
#include "engine/sdl/SdlTextures.h"

namespace engine::sdl {

class SdlWindowScreen : public render::Screen {
 public:
  // Starts SDL's video subsystem for as long as the window lives; throws when no window can open.
  SdlWindowScreen(const render::SpriteLibrary& sprites, const std::string& title, int width = 1068,
                  int height = 600);
  ~SdlWindowScreen() override;
  SdlWindowScreen(const SdlWindowScreen&) = delete;
  SdlWindowScreen& operator=(const SdlWindowScreen&) = delete;

  // Draws the list and shows it, unless the window shows that list already at its present size
  // and nothing has laid it bare since (see Notice): an idle game draws nothing.
  void Present(const render::DrawList& list) override;
  // The same, keeping the list drawn by taking it from `list`, which is left with the one drawn
  // before it (or as it was, when nothing was drawn): a window's loop fills it anew each frame.
  void PresentTaking(render::DrawList& list);
  // Whether the last Present drew.
  bool Drew() const { return drew_; }
  // Sees the window's events: uncovered, shown again, resized, its textures lost; the next
  // Present draws.
  void Notice(const SDL_Event& event);
  // Frames a second of the display the window is on (60 when it does not say).
  int DisplayRate() const;
  // Draws the last presented frame again and reads it back.
  bool SaveScreenshot(const std::string& pngPath) override;
  Vec2 OutputSize() const override;
  Vec2 WindowSize() const override;

  // Between a window and the desktop-sized fullscreen. With no window manager to ask (none frames
  // the window), the window covers its display itself, without its frame. Leaving fullscreen puts
  // the window back at the size and place it had, which not every system does by itself.
  void ToggleFullscreen();
  bool IsFullscreen() const;
  // Where the window stands on the desktop, in window coordinates.
  SDL_Rect WindowPlace() const;

  SDL_Window* Window() const { return window_; }
  // SDL's name of the renderer that draws the window ("opengl", "software", ...).
  std::string RendererName() const;
  uint32_t WindowId() const { return SDL_GetWindowID(window_); }

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlTextures> textures_;
  std::unique_ptr<SdlDraw> draw_;
  render::DrawList last_;
  Vec2 lastSize_{};
  bool stale_ = true;  // the window does not show last_
  bool drew_ = false;
  bool software_ = false;  // drawn by SDL's software renderer
  // A window manager frames the window (and so can make it fullscreen).
  bool Framed() const;

  SDL_Rect windowed_{};    // the window's place before it went fullscreen
  bool covering_ = false;  // fullscreen by covering the display, with no window manager
};

}  // namespace engine::sdl
