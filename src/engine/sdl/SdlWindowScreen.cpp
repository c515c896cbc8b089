#include "engine/sdl/SdlWindowScreen.h"

#include <SDL_image.h>

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/sdl/WindowRenderer.h"

namespace engine::sdl {

SdlWindowScreen::SdlWindowScreen(const render::SpriteLibrary& sprites, const std::string& title,
                                 int width, int height) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    throw std::runtime_error(std::string("cannot start video: ") + SDL_GetError());
  }
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                             height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    // Copied before the cleanup, whose own SDL calls may replace the message. The cleanup is done
    // by hand because a constructor that throws never reaches its destructor.
    const std::string error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error("cannot open the window: " + error);
  }
  renderer_ = MakeWindowRenderer(window_);
  if (!renderer_) {
    const std::string error = SDL_GetError();
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error("cannot create a renderer: " + error);
  }
  textures_ = std::make_unique<SdlTextures>(renderer_);
  draw_ = std::make_unique<SdlDraw>(renderer_, *textures_, sprites);
  SDL_RendererInfo info{};
  software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

SdlWindowScreen::~SdlWindowScreen() {
  // Reverse order of creation: textures before their renderer, renderer before its window, and the
  // video subsystem last.
  draw_.reset();
  textures_.reset();
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindowScreen::Present(const render::DrawList& list) {
  render::DrawList copy = list;
  PresentTaking(copy);
}

void SdlWindowScreen::PresentTaking(render::DrawList& list) {
  const Vec2 size = OutputSize();
  drew_ = stale_ || !(size == lastSize_) || !(list == last_);
  if (!drew_) return;
  std::swap(last_, list);
  lastSize_ = size;
  stale_ = false;
  // The software renderer draws into the window's own pixels, which a resize makes anew.
  if (software_) draw_->SetOutputSurface(SDL_GetWindowSurface(window_));
  draw_->Draw(last_);
  SDL_RenderPresent(renderer_);
}

void SdlWindowScreen::Notice(const SDL_Event& event) {
  // These events are tested before the window filter because they carry no window id to compare.
  if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET) {
    stale_ = true;
    return;
  }
  if (event.type != SDL_WINDOWEVENT || event.window.windowID != WindowId()) return;
  switch (event.window.event) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
      stale_ = true;
      break;
    default:
      break;
  }
}

int SdlWindowScreen::DisplayRate() const {
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window_);
  // Some displays report a rate of 0, so that counts as unknown too.
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0)
    return 60;
  return mode.refresh_rate;
}

bool SdlWindowScreen::SaveScreenshot(const std::string& pngPath) {
  if (software_) draw_->SetOutputSurface(SDL_GetWindowSurface(window_));
  // The back buffer's contents are undefined after a present, so the frame is drawn again before
  // it is read. It is not presented, and before the first Present the list is still empty.
  draw_->Draw(last_);
  int w = 0, h = 0;
  // Sized in output pixels, which is what the readback delivers; on a high-DPI display the window
  // size would be too small.
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return false;
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!shot) return false;
  bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels,
                                 shot->pitch) == 0 &&
            IMG_SavePNG(shot, pngPath.c_str()) == 0;
  SDL_FreeSurface(shot);
  return ok;
}

std::string SdlWindowScreen::RendererName() const {
  SDL_RendererInfo info{};
  return SDL_GetRendererInfo(renderer_, &info) == 0 && info.name ? info.name : "";
}

// In pixels, where WindowSize is in window coordinates: at a display scale of 2, a 1068 by 600
// window has an output of 2136 by 1200.
Vec2 SdlWindowScreen::OutputSize() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

Vec2 SdlWindowScreen::WindowSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlWindowScreen::ToggleFullscreen() {
  if (!IsFullscreen()) {
    // Recorded before anything moves, as the way back depends on it.
    windowed_ = WindowPlace();
    if (Framed()) {
      SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
      return;
    }
    // No window manager frames the window, so none would answer the request for fullscreen: the
    // window covers its display itself, without a frame.
    SDL_Rect display{};
    // The display index is negative on error, in which case the first display is used. If the
    // bounds can't be read, the window is left as it was and still counts as windowed.
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &display) != 0)
      return;
    SDL_SetWindowBordered(window_, SDL_FALSE);
    SDL_SetWindowPosition(window_, display.x, display.y);
    SDL_SetWindowSize(window_, display.w, display.h);
    covering_ = true;
    return;
  }
  // The way out has to match the way in: SDL never knew of a covering window as fullscreen, so
  // only its frame is given back here.
  if (covering_) {
    SDL_SetWindowBordered(window_, SDL_TRUE);
    covering_ = false;
  } else {
    SDL_SetWindowFullscreen(window_, 0);
  }
  // Still zero if fullscreen was never entered through this method; there is then no place to
  // restore.
  if (windowed_.w <= 0 || windowed_.h <= 0) return;
  SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
  SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
}

SDL_Rect SdlWindowScreen::WindowPlace() const {
  SDL_Rect r{};
  SDL_GetWindowPosition(window_, &r.x, &r.y);
  SDL_GetWindowSize(window_, &r.w, &r.h);
  return r;
}

bool SdlWindowScreen::IsFullscreen() const {
  // SDL_WINDOW_FULLSCREEN_DESKTOP contains the bit of SDL_WINDOW_FULLSCREEN, so the test matches
  // either kind.
  return covering_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

bool SdlWindowScreen::Framed() const {
  int top = 0, left = 0, bottom = 0, right = 0;
  // A failed query counts as no frame, and so do four borders of 0; a title bar alone, say top =
  // 30, is enough to count as framed.
  return SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0 &&
         (top | left | bottom | right) != 0;
}

}  // namespace engine::sdl
