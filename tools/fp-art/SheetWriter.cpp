/*
 * Turns a packed sheet into its two outputs. WritePng saves the pixels through an SDL surface,
 * while SheetJson describes the frames and animations as text and leaves storing it to the caller.
 * Neither needs the other to have run.
 */
#include "SheetWriter.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace fpart {
namespace {

// Shortest decimal text that reads back as the same float: 0.5, 0.25, 12.
std::string Number(float v) {
  char buf[32];
  // With one digit 12 prints as 1e+01 and reads back as 10, so it takes two. 10 needs two as well,
  // since its one-digit form contains an 'e'. Nine digits are enough for any finite float.
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(v));
    if (std::stof(buf) == v && !std::strchr(buf, 'e')) break;
  }
  return buf;
}

std::string Quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    // Left bare, either character would end the JSON string early or change its meaning.
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

}  // namespace

void WritePng(const Image& image, const std::string& path) {
  // RGBA32 fixes the byte order in memory, red first on any machine, which the byte writes below
  // depend on.
  std::unique_ptr<SDL_Surface, SurfaceFree> surface(
      SDL_CreateRGBSurfaceWithFormat(0, image.w, image.h, 32, SDL_PIXELFORMAT_RGBA32));
  if (!surface) throw std::runtime_error(std::string("cannot make an image: ") + SDL_GetError());
  auto* bytes = static_cast<unsigned char*>(surface->pixels);
  for (int y = 0; y < image.h; ++y) {
    // Rows lie pitch bytes apart, which can be more than four times the width.
    unsigned char* row = bytes + static_cast<ptrdiff_t>(y) * surface->pitch;
    for (int x = 0; x < image.w; ++x) {
      uint32_t c = image.px[static_cast<size_t>(y * image.w + x)];
      // 0xFF800040 is stored as the bytes FF, 80, 00, 40.
      row[x * 4 + 0] = static_cast<unsigned char>(c >> 24);
      row[x * 4 + 1] = static_cast<unsigned char>(c >> 16);
      row[x * 4 + 2] = static_cast<unsigned char>(c >> 8);
      row[x * 4 + 3] = static_cast<unsigned char>(c);
    }
  }
  if (IMG_SavePNG(surface.get(), path.c_str()) != 0)
    throw std::runtime_error("cannot write " + path + ": " + IMG_GetError());
}

std::string SheetJson(const std::string& sheet, const PackedSheet& packed,
                      const std::vector<const ClipSource*>& clips, const SheetSettings& settings) {
  std::ostringstream out;
  out << "{\n  \"image\": " << Quoted(sheet + ".png") << ",\n  \"pixelsPerUnit\": 100,\n";
  if (settings.lineHeight > 0) out << "  \"lineHeight\": " << settings.lineHeight << ",\n";
  out << "  \"frames\": {";
  for (size_t i = 0; i < packed.frames.size(); ++i) {
    const PlacedFrame& f = packed.frames[i];
    // The separator is written before an entry, so no comma follows the last one, which JSON
    // forbids.
    out << (i ? ",\n" : "\n") << "    " << Quoted(f.name) << ": {\"x\": " << f.x
        << ", \"y\": " << f.y << ", \"w\": " << f.w << ", \"h\": " << f.h << ", \"pivot\": ["
        << Number(f.pivotX) << ", " << Number(f.pivotY) << "]}";
  }
  out << "\n  },\n  \"animations\": {";
  for (size_t i = 0; i < clips.size(); ++i) {
    const ClipSource& c = *clips[i];
    out << (i ? ",\n" : "\n") << "    " << Quoted(c.name) << ": {\"frames\": [";
    for (size_t k = 0; k < c.frames.size(); ++k) out << (k ? ", " : "") << Quoted(c.frames[k]);
    out << "], \"fps\": " << Number(c.fps) << ", \"loop\": " << (c.loop ? "true" : "false") << "}";
  }
  // With no clips the brace closes on the same line, giving an empty object.
  out << (clips.empty() ? "}\n" : "\n  }\n") << "}\n";
  return out.str();
}

}  // namespace fpart
