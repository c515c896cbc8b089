#pragma once
// Lays out a line of interface text with the bitmap font: glyph frames "g<char code>" of the font
// sheet, all one line high. Lines stack downward and the block is centred vertically in its
// rectangle; each line is aligned left, centred or right.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/SpriteSheet.h"

namespace engine::render {

struct PlacedGlyph {
  const SpriteFrame* frame = nullptr;
  Rect rect;  // canvas units, y up
};

// The glyph drawn for a character code: its own, else the capital letter, else '?'; nullptr when
// none of these exist (the character is then left blank).
const SpriteFrame* GlyphFor(const SpriteSheet& font, char32_t code);

// Width of one line of text in canvas units at `fontSize`.
float TextWidth(const SpriteSheet& font, const std::string& line, float fontSize);

std::vector<PlacedGlyph> LayoutText(const SpriteSheet& font, const std::string& text,
                                    float fontSize, const Rect& rect, TextAlignment alignment);

// The character codes of UTF-8 text (bytes that do not decode stand for themselves).
std::u32string DecodeUtf8(const std::string& text);

}  // namespace engine::render
