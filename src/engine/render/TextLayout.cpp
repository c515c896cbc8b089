#include "engine/render/TextLayout.h"

namespace engine::render {

namespace {

int FontLineHeight(const SpriteSheet& font) {
  if (font.LineHeight() > 0) return font.LineHeight();
  // The result is used as a divisor, so a font without frames gets 1 instead of 0.
  return font.Frames().empty() ? 1 : font.Frames().begin()->second.h;
}

// Horizontal advance of a character in font pixels.
float Advance(const SpriteSheet& font, char32_t code) {
  if (const auto* glyph = GlyphFor(font, code)) return glyph->w + font.LetterSpacing();
  return FontLineHeight(font) / 2.0f + font.LetterSpacing();
}

float LineWidthPixels(const SpriteSheet& font, const std::u32string& line) {
  float width = 0;
  for (char32_t c : line) width += Advance(font, c);
  if (!line.empty()) width -= font.LetterSpacing();  // no gap after the last glyph
  return width;
}

std::vector<std::u32string> SplitLines(const std::u32string& text) {
  // Starting with one line means that empty text still yields a line, and a trailing newline adds
  // an empty one that counts in the block's height.
  std::vector<std::u32string> lines(1);
  for (char32_t c : text) {
    if (c == U'\n') {
      lines.emplace_back();
    } else if (c != U'\r') {
      lines.back() += c;
    }
  }
  return lines;
}

}  // namespace

std::u32string DecodeUtf8(const std::string& text) {
  std::u32string out;
  size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<unsigned char>(text[i]);
    const int extra = (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : 0;
    char32_t code = extra == 3 ? b & 0x07u : extra == 2 ? b & 0x0Fu : extra == 1 ? b & 0x1Fu : b;
    // The length check keeps the loop from reading past the end. Bytes C3 A9 give 3, then 3 * 64 +
    // 41 = 233. When a sequence fails, only its first byte is consumed, so decoding resumes at the
    // very next one.
    bool ok = (b < 0x80 || extra > 0) && i + extra < text.size();
    for (int k = 1; ok && k <= extra; ++k) {
      const auto c = static_cast<unsigned char>(text[i + k]);
      ok = (c & 0xC0) == 0x80;
      code = (code << 6) | (c & 0x3Fu);
    }
    out += ok ? code : static_cast<char32_t>(b);
    i += ok ? 1 + extra : 1;
  }
  return out;
}

const SpriteFrame* GlyphFor(const SpriteSheet& font, char32_t code) {
  auto find = [&](char32_t c) { return font.FindGlyph(c); };
  if (const auto* glyph = find(code)) return glyph;
  if (code == U' ') return nullptr;
  if (code >= U'a' && code <= U'z') {
    if (const auto* glyph = find(code - U'a' + U'A')) return glyph;
  }
  return find(U'?');
}

float TextWidth(const SpriteSheet& font, const std::string& line, float fontSize) {
  return LineWidthPixels(font, DecodeUtf8(line)) * fontSize / FontLineHeight(font);
}

std::vector<PlacedGlyph> LayoutText(const SpriteSheet& font, const std::string& text,
                                    float fontSize, const Rect& rect, TextAlignment alignment) {
  std::vector<PlacedGlyph> glyphs;
  const float unit = fontSize / FontLineHeight(font);  // canvas units per font pixel
  const auto lines = SplitLines(DecodeUtf8(text));
  const float blockHeight = fontSize * static_cast<float>(lines.size());
  // Two lines of size 20 in a rectangle from y 0 to 100 form a block of 40, so top starts at 70
  // and the glyph bottoms fall at 50 and 30.
  float top = rect.y + (rect.h + blockHeight) / 2;
  for (const auto& line : lines) {
    const float width = LineWidthPixels(font, line) * unit;
    float x = rect.x;
    if (alignment == TextAlignment::Center) x = rect.x + (rect.w - width) / 2;
    if (alignment == TextAlignment::Right) x = rect.x + rect.w - width;
    const float baseline = top - fontSize;
    for (char32_t c : line) {
      if (const auto* glyph = GlyphFor(font, c)) {
        glyphs.push_back({glyph, {x, baseline, glyph->w * unit, glyph->h * unit}});
      }
      x += Advance(font, c) * unit;
    }
    top -= fontSize;
  }
  return glyphs;
}

}  // namespace engine::render
