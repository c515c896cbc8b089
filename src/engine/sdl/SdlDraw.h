#pragma once
// Turns a draw list into pixels on an SDL renderer. Every screen draws through this one path: the
// world goes into a small fixed-size image that is enlarged as far as it fits the output, its
// pixels kept square and sharp, and the interface is drawn over it at the output's own
// resolution.
#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/Enlarge.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/TextLayout.h"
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
  // The surface a software renderer draws into, when there is one: the world image is then
  // enlarged into it directly, a row at a time (Enlarge.h), which for a whole enlargement gives
  // the renderer's own pixels at a fraction of its cost (and stretched interface images are
  // blended into it so). 32-bit ARGB or RGB (a window's); other formats are left to the renderer.
  void SetOutputSurface(SDL_Surface* surface) { output_ = surface; }

 private:
  void DrawWorld(const render::DrawList& list);
  // Enlarges the world image onto the output surface over `dest` and fills the rest of the output
  // with the list's sky, each bar's row the colour of the world's sky beside it; false when that
  // cannot be done (no surface of those formats, a shrink).
  bool EnlargeWorld(const SDL_Rect& dest, const render::DrawList& list);
  // Fills the current target with the list's sky, its bands laid over `world` (where the world
  // image goes, in the target's pixels) and carried across the target's whole width; with
  // `aroundWorld`, all but the world's place, which its opaque image covers next (a hardware
  // renderer fills each pixel it is given: a phone's screen less the world is a third of it).
  void FillSky(const render::DrawList& list, const SDL_FRect& world, Vec2 output,
               bool aroundWorld = false);
  // The image to draw over `dest` by the renderer for the world: for a whole enlargement the
  // world image as it is, for any other the world image enlarged by a whole step next to it into
  // an image of its own, to be drawn smoothly to its place; for a shrink, the world image drawn
  // smoothly.
  SDL_Texture* StepWorld(const SDL_Rect& dest);
  // Sets a texture's sampling unless it is so already.
  void ScaleMode(SDL_Texture* texture, SDL_ScaleMode mode);
  // Into the world image, of `target` pixels.
  void DrawSprite(const render::SpriteDraw& sprite, const render::CameraView& camera, Vec2 target);
  // The pixel format of the world's images (render targets).
  Uint32 TargetFormat() const;
  // Fills the rectangle with the colour, blended by its alpha.
  void Fill(const SDL_FRect& rect, const Color& color);
  void DrawUis(const render::DrawList& list, size_t from, Vec2 outputSize);
  // `font`: the sheet "font", if there is one.
  void DrawUi(const render::UiDraw& ui, Vec2 outputSize, const render::SpriteSheet* font);
  // Draws list.ui[first, end) (one label and its outline copies, `font` as for DrawUi) through a
  // label image; false, drawing nothing, when the label cannot be drawn that way with the same
  // pixels or the sheets share one texture (see the definition).
  bool DrawLabel(const render::DrawList& list, size_t first, size_t end, Vec2 outputSize,
                 const render::SpriteSheet* font);
  // Blends an image stretched over `dest` straight into the output surface; false, drawing
  // nothing, when the renderer would not draw it that way (see the definition).
  bool DrawStretched(const render::UiDraw& ui, const SDL_Rect& dest);
  bool FontIsCutOut(const render::SpriteSheet& font);
  struct LaidOutText;
  // The text laid out in its rectangle, as LayoutText places its glyphs, with their places on
  // an output of that size.
  const LaidOutText& LaidOut(const render::SpriteSheet& font, const render::UiDraw& ui,
                             Vec2 output);
  void DropLabels(bool unusedOnly);

  // A label's text drawn once with its outline copies, at the output's resolution, while it stays
  // the same: one copy a frame instead of one per glyph and copy.
  struct Label {
    std::vector<render::UiDraw> items;
    Vec2 output;
    SDL_Rect at{};
    SDL_Texture* texture = nullptr;
    bool used = false;
  };

  // An interface image's pixels as stretched to one size (ARGB), kept while it is drawn at that
  // size: the software renderer works out the stretch and the blend for every pixel of every
  // frame, at many times the cost of the blend alone.
  struct Stretched {
    const render::SpriteFrame* frame = nullptr;
    int w = 0, h = 0;
    std::vector<Uint32> pixels;
    bool used = false;
  };

  // A text laid out, kept while it is drawn in the same place: the interface's labels stand
  // still for seconds, and each is drawn nine times a frame (its outline's copies).
  struct LaidOutText {
    const render::SpriteSheet* font = nullptr;
    std::string text;
    float fontSize = 0;
    Rect rect{};
    render::TextAlignment alignment{};
    std::vector<render::PlacedGlyph> glyphs;
    Vec2 output{};                  // the output that `places` are on
    std::vector<SDL_FRect> places;  // each glyph's, in output pixels
    bool used = true;
  };

  SDL_Renderer* renderer_;
  SdlTextures& textures_;
  const render::SpriteLibrary& sprites_;
  SDL_Texture* world_ = nullptr;
  SDL_Texture* steppedWorld_ = nullptr;  // the world image enlarged by a whole step, when needed
  int step_ = 0;                         // its step
  render::Enlarger enlarger_;
  std::vector<Label> labels_;
  std::vector<Stretched> stretched_;
  std::vector<LaidOutText> laidOut_;
  size_t nextLaidOut_ = 0;  // where the next text to draw is likely to be
  SDL_Surface* output_ = nullptr;
  std::vector<uint64_t> order_;  // the world's sprites in drawing order (DrawWorld)
  std::vector<Uint32> worldPixels_;
  std::vector<Uint32> skyRows_;  // the sky beside each row of the world image, in output pixels
  const render::SpriteSheet* cutOutFont_ = nullptr;  // a font whose pixels are all 0 or 255 alpha
  const render::SpriteSheet* checkedFont_ = nullptr;
};

}  // namespace engine::sdl
