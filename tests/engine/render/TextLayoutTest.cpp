#include "engine/render/TextLayout.h"

#include <gtest/gtest.h>

namespace engine::render {
namespace {

// Glyphs 'A' (3 wide), 'B' (4 wide) and '?' (2 wide), 5 pixels high, one pixel between glyphs.
std::unique_ptr<SpriteSheet> SmallFont() {
  return SpriteSheet::Parse("font", R"({"lineHeight": 5, "letterSpacing": 1, "frames": {
      "g65": {"x": 0, "y": 0, "w": 3, "h": 5},
      "g66": {"x": 3, "y": 0, "w": 4, "h": 5},
      "g63": {"x": 7, "y": 0, "w": 2, "h": 5}}})",
                            "");
}

TEST(TextLayout, AlignsLinesInsideTheRectangle) {
  auto font = SmallFont();
  // fontSize 50 over 5 font pixels: 10 canvas units per font pixel. "AB" is 3 + 1 + 4 = 8 wide.
  const Rect rect{100, 200, 300, 90};
  const struct {
    TextAlignment alignment;
    float firstX;
  } cases[] = {
      {TextAlignment::Left, 100}, {TextAlignment::Center, 210}, {TextAlignment::Right, 320}};
  for (const auto& c : cases) {
    const auto glyphs = LayoutText(*font, "AB", 50, rect, c.alignment);
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_FLOAT_EQ(glyphs[0].rect.x, c.firstX);
    EXPECT_FLOAT_EQ(glyphs[1].rect.x, c.firstX + 40);
    EXPECT_FLOAT_EQ(glyphs[0].rect.y, 220);  // one 50-high line centred in 90
    EXPECT_FLOAT_EQ(glyphs[1].rect.w, 40);
    EXPECT_FLOAT_EQ(glyphs[1].rect.h, 50);
  }
  EXPECT_FLOAT_EQ(TextWidth(*font, "AB", 50), 80);
}

TEST(TextLayout, StacksLinesAndFallsBackForMissingGlyphs) {
  auto font = SmallFont();
  const auto glyphs = LayoutText(*font, "a b\nZ", 5, {0, 0, 100, 40}, TextAlignment::Left);
  ASSERT_EQ(glyphs.size(), 3u);
  EXPECT_EQ(glyphs[0].frame->name, "g65");  // lower case drawn with the capital
  EXPECT_EQ(glyphs[1].frame->name, "g66");
  EXPECT_FLOAT_EQ(glyphs[1].rect.x, 3 + 1 + 2.5f + 1);  // a space is half a line wide
  EXPECT_FLOAT_EQ(glyphs[0].rect.y, 20);                // two lines of 5 centred in 40
  EXPECT_EQ(glyphs[2].frame->name, "g63");              // no glyph: '?'
  EXPECT_FLOAT_EQ(glyphs[2].rect.y, 15);
  EXPECT_FLOAT_EQ(glyphs[2].rect.x, 0);
}

TEST(TextLayout, DecodesUtf8AndKeepsStrayBytes) {
  EXPECT_EQ(DecodeUtf8("A\xC3\x97z"), (std::u32string{U'A', 0xD7, U'z'}));
  EXPECT_EQ(DecodeUtf8("\xE2\x82\xAC"), std::u32string{0x20AC});
  EXPECT_EQ(DecodeUtf8("\xC3"), std::u32string{0xC3});  // cut short
  EXPECT_EQ(DecodeUtf8("\x97x"), (std::u32string{0x97, U'x'}));
}

}  // namespace
}  // namespace engine::render
