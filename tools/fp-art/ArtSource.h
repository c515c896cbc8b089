#pragma once
// The parsed form of the sprite sources in assets/art-src/*.txt: palettes, frames (drawn as text
// grids or derived from other frames by a few operations), clips, and per-sheet settings.
// assets/art-src/README.md describes the text format.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace fpart {

// Where a definition came from, for error messages.
struct SourcePlace {
  std::string file;
  int line = 0;
  std::string Describe() const { return file + ":" + std::to_string(line); }
};

struct Palette {
  std::map<char, uint32_t> colours;  // letter -> 0xRRGGBBAA
};

// One step that changes a derived frame.
struct FrameOp {
  enum class Kind { FlipX, FlipY, Shift, Move, Recolor, Text, Outline, Paste, Fill };
  Kind kind = Kind::FlipX;
  SourcePlace place;
  int x = 0, y = 0, w = 0, h = 0;   // offsets, positions, sizes
  int firstRow = -1, lastRow = -1;  // row band of Shift/Move/Recolor; -1: the whole frame
  bool centred = false;             // Text: centre horizontally
  bool diagonal = false;            // Outline: also the four diagonal neighbours
  bool flip = false;                // Paste: mirror the pasted frame
  bool under = false;               // Paste: fill only the transparent pixels
  int scale = 1;                    // Text
  char letter = '.';                // colour of Text, Outline, Fill
  std::string from, to;             // Recolor letters, pairwise
  std::string text;                 // Text string, or the frame name of Paste
};

struct FrameSource {
  std::string name;
  std::string sheet;
  std::string palette;
  SourcePlace place;
  float pivotX = 0.5f, pivotY = 0.5f;
  bool internal = false;  // used only to build other frames; not written to the sheet
  // Drawn frames: the grid, top row first. Derived frames: base (or a blank size) and ops.
  std::vector<std::string> rows;
  bool derived = false;
  std::string base;  // empty with a blank size
  int blankW = 0, blankH = 0;
  std::vector<FrameOp> ops;
};

struct ClipSource {
  std::string name;
  std::string sheet;
  SourcePlace place;
  std::vector<std::string> frames;
  float fps = 8;
  bool loop = true;
};

struct SheetSettings {
  int lineHeight = 0;  // bitmap fonts only
  int maxWidth = 256;  // packing width of the image, in pixels
  // With a cell size, frames sit in a uniform grid of such cells (as a tile set cuts an image);
  // without, they are packed in rows of varying height.
  int cellW = 0, cellH = 0;
};

struct ArtBook {
  std::map<std::string, Palette> palettes;
  std::vector<FrameSource> frames;  // in source order
  std::vector<ClipSource> clips;
  std::map<std::string, SheetSettings> sheets;
  std::vector<std::string> sheetOrder;  // first mention first
};

// Adds one source file's definitions to `book`. Throws std::runtime_error naming file and line.
void ParseArtFile(const std::string& path, ArtBook& book);

}  // namespace fpart
