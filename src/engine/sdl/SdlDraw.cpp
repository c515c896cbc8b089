#include "engine/sdl/SdlDraw.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "engine/render/ScreenLayout.h"
#include "engine/render/SkyRows.h"
#include "engine/render/TextLayout.h"
#include "engine/render/WholePixels.h"

namespace engine::sdl {

namespace {

Uint8 Channel(float v) {
  if (!(v > 0)) return 0;  // and what is not a number
  return static_cast<Uint8>(render::RoundHalfAway(std::min(v, 1.0f) * 255.0f));
}

void Tint(SDL_Texture* texture, const Color& c) {
  SDL_SetTextureColorMod(texture, Channel(c.r), Channel(c.g), Channel(c.b));
  SDL_SetTextureAlphaMod(texture, Channel(c.a));
}

// The bits of an output pixel the direct paths write: all of 32-bit ARGB, or the colour of 32-bit
// RGB with its top byte unused (an X window's pixels), which SDL leaves 0. Nothing (0) for any
// other format, which is left to the renderer.
Uint32 DirectBits(const SDL_Surface* output) {
  if (!output) return 0;
  switch (output->format->format) {
    case SDL_PIXELFORMAT_ARGB8888:
      return 0xffffffff;
    case SDL_PIXELFORMAT_RGB888:
      return 0x00ffffff;
    default:
      return 0;
  }
}

// Far beyond any output, yet within what SDL (and a cast to int) takes: what a scene puts there
// (a rectangle anchored far out, or made of numbers that multiply) is drawn nowhere.
constexpr float kFarOutside = 1 << 24;

float Edge(float v) {
  return std::isfinite(v) ? std::clamp(render::RoundHalfAway(v), -kFarOutside, kFarOutside)
                          : -kFarOutside;
}

// Edges snapped to whole output pixels, so equal glyphs come out equally wide.
SDL_FRect ToSdl(const render::PixelRect& r) {
  const float x0 = Edge(r.x), y0 = Edge(r.y);
  return {x0, y0, std::max(0.0f, Edge(r.x + r.w) - x0), std::max(0.0f, Edge(r.y + r.h) - y0)};
}

}  // namespace

SdlDraw::SdlDraw(SDL_Renderer* renderer, SdlTextures& textures,
                 const render::SpriteLibrary& sprites)
    : renderer_(renderer), textures_(textures), sprites_(sprites) {}

SdlDraw::~SdlDraw() {
  DropLabels(false);
  if (steppedWorld_) SDL_DestroyTexture(steppedWorld_);
  if (world_) SDL_DestroyTexture(world_);
}

void SdlDraw::DropLabels(bool unusedOnly) {
  std::erase_if(labels_, [&](Label& l) {
    if (unusedOnly && l.used) return false;
    SDL_DestroyTexture(l.texture);
    return true;
  });
  for (Label& l : labels_) l.used = false;
}

bool SdlDraw::FontIsCutOut(const render::SpriteSheet& font) {
  if (checkedFont_ != &font) {
    checkedFont_ = &font;
    cutOutFont_ = nullptr;
    SDL_Surface* pixels = textures_.SheetPixels(font);
    bool cutOut = SDL_LockSurface(pixels) == 0;
    for (int y = 0; cutOut && y < pixels->h; ++y) {
      const auto* row =
          reinterpret_cast<const Uint32*>(static_cast<Uint8*>(pixels->pixels) + y * pixels->pitch);
      for (int x = 0; cutOut && x < pixels->w; ++x) {
        Uint8 r, g, b, a;
        SDL_GetRGBA(row[x], pixels->format, &r, &g, &b, &a);
        cutOut = a == 0 || a == 255;
      }
    }
    SDL_UnlockSurface(pixels);
    if (cutOut) cutOutFont_ = &font;
  }
  return cutOutFont_ == &font;
}

void SdlDraw::Draw(const render::DrawList& list) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  const Vec2 output{static_cast<float>(w), static_cast<float>(h)};
  // An opaque panel over the whole output (a full-screen advertisement) hides the world and
  // whatever interface came before it: drawing starts there.
  const auto fit = render::FitCanvas(output);
  size_t firstUi = list.ui.size();
  while (firstUi > 0) {
    const render::UiDraw& ui = list.ui[firstUi - 1];
    if (ui.kind == render::UiKind::Solid && ui.color.a >= 1) {
      const SDL_FRect r = ToSdl(render::CanvasToOutput(ui.rect, fit, output));
      if (r.x <= 0 && r.y <= 0 && r.x + r.w >= output.x && r.y + r.h >= output.y) break;
    }
    --firstUi;
  }
  if (firstUi > 0) {
    DrawUis(list, firstUi - 1, output);
    return;
  }
  if (!world_) {
    world_ = SDL_CreateTexture(renderer_, TargetFormat(), SDL_TEXTUREACCESS_TARGET,
                               render::kWorldTargetWidth, render::kWorldTargetHeight);
    if (!world_) {
      throw std::runtime_error(std::string("cannot create the world image: ") + SDL_GetError());
    }
    SDL_SetTextureScaleMode(world_, SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(world_, SDL_BLENDMODE_NONE);
  }
  // Each change of render target costs a hardware renderer a flush of its queue and a switch of
  // framebuffers (calls a browser checks and forwards): the world image is drawn, stepped up and
  // left for the output, three targets in a row.
  DrawWorld(list);

  // The bars around the world image, where the output's shape differs from it, are the sky.
  const render::PixelRect place = render::FitWorld(output).dest;
  const SDL_Rect at{static_cast<int>(place.x), static_cast<int>(place.y), static_cast<int>(place.w),
                    static_cast<int>(place.h)};
  if (!EnlargeWorld(at, list)) {
    // The step's image first, so that the output is drawn into once; then the sky around it,
    // which it does not overlap, in the same run of copies from the shared texture as the
    // interface after it (one draw call for both, where a hardware renderer made three).
    SDL_Texture* image = StepWorld(at);
    SDL_RenderCopy(renderer_, image, nullptr, &at);
    FillSky(list, {place.x, place.y, place.w, place.h}, output, /*aroundWorld=*/true);
  }
  DrawUis(list, 0, output);
}

Uint32 SdlDraw::TargetFormat() const {
  // The shared texture's own order of bytes where there is one: a hardware renderer draws each
  // order of bytes with a program of its own, and a switch of programs costs calls (and a draw
  // call); the software path reads the world image back as 32-bit ARGB, its own order.
  return textures_.OneTexture() ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_ARGB8888;
}

void SdlDraw::Fill(const SDL_FRect& rect, const Color& c) {
  // Where the sheets share one texture, a tinted copy of its white pixel, which joins the copies
  // around it in one draw call; blended, it gives an opaque colour's own pixels.
  if (textures_.OneTexture()) {
    const SdlTextures::Region white = textures_.White();
    if (white.texture) {
      Tint(white.texture, c);
      SDL_RenderCopyF(renderer_, white.texture, &white.rect, &rect);
      return;
    }
  }
  // A solid fill covers what is under it: no blending to work out.
  SDL_SetRenderDrawBlendMode(renderer_, c.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a));
  SDL_RenderFillRectF(renderer_, &rect);
}

void SdlDraw::FillSky(const render::DrawList& list, const SDL_FRect& world, Vec2 output,
                      bool aroundWorld) {
  // Around the world only, where its opaque image goes over the rest: what of a band lies
  // beside it, and above or below it across the whole width.
  auto around = [&](const Color& c, const SDL_FRect& r) {
    const float top = std::max(r.y, world.y), bottom = std::min(r.y + r.h, world.y + world.h);
    if (bottom <= top) return Fill(r, c);
    if (top > r.y) Fill({r.x, r.y, r.w, top - r.y}, c);
    if (world.x > r.x) Fill({r.x, top, world.x - r.x, bottom - top}, c);
    if (r.x + r.w > world.x + world.w)
      Fill({world.x + world.w, top, r.x + r.w - world.x - world.w, bottom - top}, c);
    if (r.y + r.h > bottom) Fill({r.x, bottom, r.w, r.y + r.h - bottom}, c);
  };
  auto fill = [&](Color c, const SDL_FRect* r) {
    c.a = 1;
    if (r) return aroundWorld ? around(c, *r) : Fill(*r, c);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, Channel(c.r), Channel(c.g), Channel(c.b), 255);
    SDL_RenderClear(renderer_);
  };
  const int bands = render::SkyBandCount(list);
  if (bands == 1) {
    // Around the world image drawn before it, which a clear would wipe.
    const SDL_FRect all{0, 0, output.x, output.y};
    return fill(list.clear, aroundWorld ? &all : nullptr);
  }
  // Above the world's first band, its colour; below the last, the bottom's; between, each band
  // across the whole width.
  const int rows = render::kWorldTargetHeight;
  const float pixel = world.h / static_cast<float>(rows);
  const SDL_FRect above{0, 0, output.x, world.y};
  fill(render::SkyRow(list, 0, rows), &above);
  for (int band = 0; band < bands; ++band) {
    const float y0 = world.y + static_cast<float>(render::SkyBandStart(list, band, rows)) * pixel;
    const float y1 =
        band + 1 < bands
            ? world.y + static_cast<float>(render::SkyBandStart(list, band + 1, rows)) * pixel
            : output.y;
    const SDL_FRect r{0, y0, output.x, y1 - y0};
    fill(render::SkyRow(list, render::SkyBandStart(list, band, rows), rows), &r);
  }
}

bool SdlDraw::EnlargeWorld(const SDL_Rect& dest, const render::DrawList& list) {
  using render::kWorldTargetHeight;
  using render::kWorldTargetWidth;
  const Uint32 keep = DirectBits(output_);
  if (!keep || dest.w < kWorldTargetWidth || dest.h < kWorldTargetHeight) return false;
  worldPixels_.resize(static_cast<size_t>(kWorldTargetWidth) * kWorldTargetHeight);
  // (The world image is still the target: DrawWorld leaves it so.)
  SDL_SetRenderTarget(renderer_, world_);
  const bool read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                         worldPixels_.data(), kWorldTargetWidth * 4) == 0;
  SDL_SetRenderTarget(renderer_, nullptr);
  // What the renderer still holds for the output must reach it before it is written to here.
  if (!read || SDL_RenderFlush(renderer_) != 0 || SDL_LockSurface(output_) != 0) return false;
  // The bars around the world image are the sky, filled here with the rows they share: the
  // renderer's own fill streams past the cache and costs more than the enlargement.
  skyRows_.resize(kWorldTargetHeight);
  for (int y = 0; y < kWorldTargetHeight; ++y) {
    const Color sky = render::SkyRow(list, y, kWorldTargetHeight);
    skyRows_[static_cast<size_t>(y)] =
        SDL_MapRGBA(output_->format, Channel(sky.r), Channel(sky.g), Channel(sky.b), 255);
  }
  enlarger_.Place(kWorldTargetWidth, kWorldTargetHeight, dest.x, dest.y, dest.w, dest.h, output_->w,
                  output_->h);
  enlarger_.Draw(worldPixels_.data(), {static_cast<Uint32*>(output_->pixels), output_->pitch},
                 skyRows_.data(), keep);
  SDL_UnlockSurface(output_);
  return true;
}

SDL_Texture* SdlDraw::StepWorld(const SDL_Rect& dest) {
  using render::kWorldTargetHeight;
  using render::kWorldTargetWidth;
  const bool whole = dest.w % kWorldTargetWidth == 0 && dest.h % kWorldTargetHeight == 0 &&
                     dest.w / kWorldTargetWidth == dest.h / kWorldTargetHeight;
  // The whole step below the factor when the smooth step up from it stays within a third of a
  // pixel (from 3x on), else the one above: as sharp, and the image of the step, which a phone at
  // three device pixels to the point fills every frame, a third smaller.
  const float factor = std::max(static_cast<float>(dest.w) / kWorldTargetWidth,
                                static_cast<float>(dest.h) / kWorldTargetHeight);
  int step = static_cast<int>(factor >= 3 ? std::floor(factor) : std::ceil(factor));
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.max_texture_width > 0 &&
      info.max_texture_height > 0)
    step = std::min({step, info.max_texture_width / kWorldTargetWidth,
                     info.max_texture_height / kWorldTargetHeight});
  if (whole || step < 2 || dest.w < kWorldTargetWidth || dest.h < kWorldTargetHeight) {
    SDL_SetRenderTarget(renderer_, nullptr);
    ScaleMode(world_, whole ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    return world_;
  }
  if (step != step_ && steppedWorld_) {
    SDL_DestroyTexture(steppedWorld_);
    steppedWorld_ = nullptr;
  }
  if (!steppedWorld_) {
    steppedWorld_ = SDL_CreateTexture(renderer_, TargetFormat(), SDL_TEXTUREACCESS_TARGET,
                                      kWorldTargetWidth * step, kWorldTargetHeight * step);
    step_ = step;
    if (!steppedWorld_) {
      SDL_SetRenderTarget(renderer_, nullptr);
      ScaleMode(world_, SDL_ScaleModeLinear);
      return world_;
    }
    SDL_SetTextureScaleMode(steppedWorld_, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(steppedWorld_, SDL_BLENDMODE_NONE);
  }
  ScaleMode(world_, SDL_ScaleModeNearest);
  SDL_SetRenderTarget(renderer_, steppedWorld_);  // straight from the world image's
  SDL_RenderCopy(renderer_, world_, nullptr, nullptr);
  SDL_SetRenderTarget(renderer_, nullptr);
  return steppedWorld_;
}

void SdlDraw::ScaleMode(SDL_Texture* texture, SDL_ScaleMode mode) {
  // A renderer sets a texture's sampling at once, even to what it was: a call or two a frame.
  SDL_ScaleMode now{};
  if (SDL_GetTextureScaleMode(texture, &now) != 0 || now != mode)
    SDL_SetTextureScaleMode(texture, mode);
}

void SdlDraw::DrawUis(const render::DrawList& list, size_t from, Vec2 output) {
  // Looked up once a frame: a label is drawn as nine texts.
  const render::SpriteSheet* font = sprites_.FindSheet("font");
  for (size_t i = from; i < list.ui.size();) {
    // A label comes as a run of texts that differ only in place and colour: its outline's copies,
    // then the text itself.
    const render::UiDraw& ui = list.ui[i];
    size_t end = i + 1;
    if (ui.kind == render::UiKind::Text) {
      while (end < list.ui.size() && list.ui[end].kind == render::UiKind::Text &&
             list.ui[end].text == ui.text && list.ui[end].fontSize == ui.fontSize &&
             list.ui[end].alignment == ui.alignment && list.ui[end].rect.w == ui.rect.w &&
             list.ui[end].rect.h == ui.rect.h)
        ++end;
    }
    if (end - i < 2 || !DrawLabel(list, i, end, output, font)) {
      for (size_t k = i; k < end; ++k) DrawUi(list.ui[k], output, font);
    }
    i = end;
  }
  DropLabels(true);
  std::erase_if(stretched_, [](const Stretched& s) { return !s.used; });
  for (Stretched& s : stretched_) s.used = false;
  std::erase_if(laidOut_, [](const LaidOutText& t) { return !t.used; });
  for (LaidOutText& t : laidOut_) t.used = false;
  nextLaidOut_ = 0;
}

const SdlDraw::LaidOutText& SdlDraw::LaidOut(const render::SpriteSheet& font,
                                             const render::UiDraw& ui, Vec2 output) {
  auto same = [&](const LaidOutText& t) {
    return t.font == &font && t.rect == ui.rect && t.fontSize == ui.fontSize &&
           t.alignment == ui.alignment && t.text == ui.text;
  };
  // The texts come in the same order frame after frame: the one after the last found first.
  auto found = nextLaidOut_ < laidOut_.size() && same(laidOut_[nextLaidOut_])
                   ? laidOut_.begin() + static_cast<std::ptrdiff_t>(nextLaidOut_)
                   : std::find_if(laidOut_.begin(), laidOut_.end(), same);
  if (found == laidOut_.end()) {
    laidOut_.push_back({&font,
                        ui.text,
                        ui.fontSize,
                        ui.rect,
                        ui.alignment,
                        render::LayoutText(font, ui.text, ui.fontSize, ui.rect, ui.alignment),
                        Vec2{},
                        {}});
    found = laidOut_.end() - 1;
  }
  if (found->places.size() != found->glyphs.size() || !(found->output == output)) {
    const auto fit = render::FitCanvas(output);
    found->output = output;
    found->places.clear();
    for (const auto& glyph : found->glyphs)
      found->places.push_back(ToSdl(render::CanvasToOutput(glyph.rect, fit, output)));
  }
  found->used = true;
  nextLaidOut_ = static_cast<size_t>(found - laidOut_.begin()) + 1;
  return *found;
}

bool SdlDraw::DrawLabel(const render::DrawList& list, size_t first, size_t end, Vec2 output,
                        const render::SpriteSheet* font) {
  // Where the sheets share one texture (a hardware renderer), the glyphs go straight from the
  // font's place in it: with the copies around them, one draw call, where a label's own image
  // would be a call of its own and, each time the label changes, a render target (which a
  // browser waits on the GPU for).
  if (textures_.OneTexture()) return false;
  if (!font || list.ui[first].text.empty() || !FontIsCutOut(*font)) return false;
  // With every pixel of the font either clear or solid, and every copy solid, each pixel of the
  // label is that of the last copy covering it whether the copies go one by one onto the output
  // or first onto a clear image that then goes onto the output.
  for (size_t k = first; k < end; ++k)
    if (list.ui[k].color.a < 1) return false;
  auto same = [&](const Label& l) {
    return l.output == output && l.items.size() == end - first &&
           std::equal(l.items.begin(), l.items.end(), list.ui.begin() + first);
  };
  auto found = std::find_if(labels_.begin(), labels_.end(), same);
  if (found == labels_.end()) {
    const auto fit = render::FitCanvas(output);
    struct Glyph {
      SdlTextures::Region region;
      SDL_FRect rect;
      const Color* color;
    };
    std::vector<Glyph> glyphs;
    float x0 = output.x, y0 = output.y, x1 = 0, y1 = 0;
    for (size_t k = first; k < end; ++k) {
      const render::UiDraw& ui = list.ui[k];
      for (const auto& glyph :
           render::LayoutText(*font, ui.text, ui.fontSize, ui.rect, ui.alignment)) {
        const SDL_FRect r = ToSdl(render::CanvasToOutput(glyph.rect, fit, output));
        glyphs.push_back({textures_.FrameRegion(*glyph.frame), r, &ui.color});
        x0 = std::min(x0, r.x);
        y0 = std::min(y0, r.y);
        x1 = std::max(x1, r.x + r.w);
        y1 = std::max(y1, r.y + r.h);
      }
    }
    // A label the output cuts would be cut differently: scaled glyphs are clipped at their own
    // edges, not the label's.
    if (glyphs.empty() || x0 < 0 || y0 < 0 || x1 > output.x || y1 > output.y) return false;
    Label label;
    label.items.assign(list.ui.begin() + first, list.ui.begin() + end);
    label.output = output;
    label.at = {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
                static_cast<int>(y1 - y0)};
    label.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                      label.at.w, label.at.h);
    if (!label.texture) return false;
    SDL_SetTextureBlendMode(label.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(label.texture, SDL_ScaleModeNearest);
    SDL_SetRenderTarget(renderer_, label.texture);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    for (const Glyph& g : glyphs) {
      Tint(g.region.texture, *g.color);
      const SDL_FRect r{g.rect.x - x0, g.rect.y - y0, g.rect.w, g.rect.h};
      SDL_RenderCopyF(renderer_, g.region.texture, &g.region.rect, &r);
    }
    SDL_SetRenderTarget(renderer_, nullptr);
    labels_.push_back(std::move(label));
    found = labels_.end() - 1;
  }
  found->used = true;
  SDL_RenderCopy(renderer_, found->texture, nullptr, &found->at);
  return true;
}

bool SdlDraw::DrawStretched(const render::UiDraw& ui, const SDL_Rect& dest) {
  const render::SpriteFrame& frame = *ui.image;
  // What SDL's software renderer does for an untinted image stretched inside the output: each
  // output pixel takes the frame's pixel under its centre in 16.16 fixed point, blended by SDL's
  // own integer arithmetic. Anything else (a tint, a place the output cuts, no stretch, another
  // pixel format) is left to the renderer.
  const Uint32 keep = DirectBits(output_);
  if (!keep || frame.w <= 0 || frame.h <= 0 || dest.w <= 0 || dest.h <= 0 || dest.x < 0 ||
      dest.y < 0 || dest.x + dest.w > output_->w || dest.y + dest.h > output_->h ||
      (dest.w == frame.w && dest.h == frame.h))
    return false;
  for (float c : {ui.color.r, ui.color.g, ui.color.b, ui.color.a})
    if (Channel(c) != 255) return false;
  auto found = std::find_if(stretched_.begin(), stretched_.end(), [&](const Stretched& s) {
    return s.frame == &frame && s.w == dest.w && s.h == dest.h;
  });
  if (found == stretched_.end()) {
    SDL_Surface* sheet = textures_.SheetPixels(*frame.sheet);
    if (frame.x < 0 || frame.y < 0 || frame.x + frame.w > sheet->w ||
        frame.y + frame.h > sheet->h || sheet->format->BytesPerPixel != 4 ||
        SDL_LockSurface(sheet) != 0)
      return false;
    Stretched s;
    s.frame = &frame;
    s.w = dest.w;
    s.h = dest.h;
    s.pixels.resize(static_cast<size_t>(dest.w) * dest.h);
    const Uint32 incx = (static_cast<Uint32>(frame.w) << 16) / static_cast<Uint32>(dest.w);
    const Uint32 incy = (static_cast<Uint32>(frame.h) << 16) / static_cast<Uint32>(dest.h);
    for (int y = 0; y < dest.h; ++y) {
      const int sy = frame.y + static_cast<int>((incy / 2 + static_cast<Uint32>(y) * incy) >> 16);
      const auto* row =
          reinterpret_cast<const Uint32*>(static_cast<Uint8*>(sheet->pixels) + sy * sheet->pitch);
      for (int x = 0; x < dest.w; ++x) {
        const int sx = frame.x + static_cast<int>((incx / 2 + static_cast<Uint32>(x) * incx) >> 16);
        Uint8 r, g, b, a;
        SDL_GetRGBA(row[sx], sheet->format, &r, &g, &b, &a);
        // Kept as the blend takes it: colour times alpha, rounded down as SDL does.
        const Uint32 alpha = a;
        auto times = [&](Uint8 c) { return alpha == 255 ? Uint32{c} : Uint32{c} * alpha / 255; };
        s.pixels[static_cast<size_t>(y) * dest.w + x] =
            (alpha << 24) | (times(r) << 16) | (times(g) << 8) | times(b);
      }
    }
    SDL_UnlockSurface(sheet);
    stretched_.push_back(std::move(s));
    found = stretched_.end() - 1;
  }
  // What the renderer still holds for the output must reach it before it is written to here.
  if (SDL_RenderFlush(renderer_) != 0 || SDL_LockSurface(output_) != 0) return false;
  found->used = true;
  const Uint32* from = found->pixels.data();
  for (int y = 0; y < dest.h; ++y) {
    auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(output_->pixels) +
                                         (dest.y + y) * output_->pitch) +
               dest.x;
    for (int x = 0; x < dest.w; ++x, ++from) {
      const Uint32 s = *from;
      const Uint32 a = s >> 24;
      if (a == 255) {
        to[x] = s & keep;
      } else if (a != 0) {
        const Uint32 d = to[x], left = 255 - a;
        auto channel = [&](int shift) { return left * ((d >> shift) & 0xff) / 255 << shift; };
        to[x] = (s + (channel(24) | channel(16) | channel(8) | channel(0))) & keep;
      }
    }
  }
  SDL_UnlockSurface(output_);
  return true;
}

void SdlDraw::DrawWorld(const render::DrawList& list) {
  SDL_SetRenderTarget(renderer_, world_);
  const Vec2 size{static_cast<float>(render::kWorldTargetWidth),
                  static_cast<float>(render::kWorldTargetHeight)};
  FillSky(list, {0, 0, size.x, size.y}, size);

  // By sorting order, ties in list order: each sprite's order above its place in the list, sorted
  // as one number (no buffer for a stable sort, and the room kept from the frame before).
  order_.resize(list.sprites.size());
  for (size_t i = 0; i < order_.size(); ++i) {
    const auto rank = static_cast<uint32_t>(list.sprites[i].sortingOrder) ^ 0x80000000u;
    order_[i] = (static_cast<uint64_t>(rank) << 32) | static_cast<uint32_t>(i);
  }
  std::sort(order_.begin(), order_.end());
  for (uint64_t key : order_)
    DrawSprite(list.sprites[static_cast<uint32_t>(key)], list.camera, size);
  // The world image stays the target: what comes next (enlarging or stepping it) switches.
}

void SdlDraw::DrawSprite(const render::SpriteDraw& sprite, const render::CameraView& camera,
                         Vec2 target) {
  if (!sprite.frame || !sprite.frame->sheet || sprite.tint.a <= 0) return;
  const auto placed = render::PlaceSprite(*sprite.frame, sprite.position, sprite.scale,
                                          sprite.rotationDegrees, camera);
  if (placed.dest.w <= 0 || placed.dest.h <= 0) return;
  const SDL_FRect dest = ToSdl(placed.dest);
  // A sprite that covers no pixel of the image is not handed to the renderer at all (a level's
  // floors out of view are a fifth of its sprites). Turned ones are left to it.
  if (placed.angleClockwise == 0 &&
      (dest.x >= target.x || dest.y >= target.y || dest.x + dest.w <= 0 || dest.y + dest.h <= 0))
    return;

  const SdlTextures::Region region = sprite.mask && sprite.mask->sheet
                                         ? textures_.MaskedRegion(sprite)
                                         : textures_.FrameRegion(*sprite.frame);
  SDL_Texture* texture = region.texture;
  const SDL_Rect& source = region.rect;
  Tint(texture, sprite.tint);
  const SDL_FPoint center{placed.center.x, placed.center.y};
  const int flip =
      (placed.flipX ? SDL_FLIP_HORIZONTAL : 0) | (placed.flipY ? SDL_FLIP_VERTICAL : 0);
  // The plain copy where nothing turns: the software renderer's turning path is far slower.
  if (flip == 0 && placed.angleClockwise == 0) {
    SDL_RenderCopyF(renderer_, texture, &source, &dest);
    return;
  }
  SDL_RenderCopyExF(renderer_, texture, &source, &dest, placed.angleClockwise, &center,
                    static_cast<SDL_RendererFlip>(flip));
}

void SdlDraw::DrawUi(const render::UiDraw& ui, Vec2 output, const render::SpriteSheet* font) {
  switch (ui.kind) {
    case render::UiKind::Solid: {
      Fill(ToSdl(render::CanvasToOutput(ui.rect, render::FitCanvas(output), output)), ui.color);
      break;
    }
    case render::UiKind::Image: {
      if (!ui.image || !ui.image->sheet) break;
      const SDL_FRect rect =
          ToSdl(render::CanvasToOutput(ui.rect, render::FitCanvas(output), output));
      const SDL_Rect at{static_cast<int>(rect.x), static_cast<int>(rect.y),
                        static_cast<int>(rect.w), static_cast<int>(rect.h)};
      if (DrawStretched(ui, at)) break;
      const SdlTextures::Region region = textures_.FrameRegion(*ui.image);
      Tint(region.texture, ui.color);
      SDL_RenderCopyF(renderer_, region.texture, &region.rect, &rect);
      break;
    }
    case render::UiKind::Text: {
      if (!font || ui.text.empty()) break;
      const LaidOutText& text = LaidOut(*font, ui, output);
      for (size_t g = 0; g < text.glyphs.size(); ++g) {
        const SdlTextures::Region region = textures_.FrameRegion(*text.glyphs[g].frame);
        Tint(region.texture, ui.color);
        SDL_RenderCopyF(renderer_, region.texture, &region.rect, &text.places[g]);
      }
      break;
    }
  }
}

}  // namespace engine::sdl
