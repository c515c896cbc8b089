/*
 * Builds a frame the first time it is asked for and keeps the result. Letters looks in built_,
 * else Build starts from the drawn rows, the base or a blank grid and runs the steps through
 * Apply. Bases, pasted frames and font glyphs come through Letters again, so building recurses
 * along these references; Colours then turns finished letters into RGBA. byName_ points into the
 * book's frame list, so the book must outlive the builder and that list must not change meanwhile.
 */
#include "FrameBuilder.h"

#include <algorithm>
#include <stdexcept>

namespace fpart {
namespace {

[[noreturn]] void Fail(const SourcePlace& place, const std::string& what) {
  throw std::runtime_error(place.Describe() + ": " + what);
}

LetterGrid Blank(int w, int h) {
  LetterGrid g;
  g.w = w;
  g.h = h;
  g.px.assign(static_cast<size_t>(w * h), '.');
  return g;
}

int Wrap(int v, int n) {
  // In C++ % keeps the sign of the left operand, so -1 % 5 is -1; adding n and reducing again
  // gives 4.
  return ((v % n) + n) % n;
}

// Moves the rows first..last by (dx, dy); pixels leaving the band re-enter at the other side
// when `wrap` is set and are dropped otherwise.
void Offset(LetterGrid& g, int dx, int dy, int first, int last, bool wrap) {
  if (first < 0) {
    first = 0;
    last = g.h - 1;
  }
  first = std::clamp(first, 0, g.h - 1);
  // Clamping from first upwards keeps at least one row in the band, so Wrap never divides by zero.
  // Rows 6 to 20 of an 8-row grid become 6 to 7.
  last = std::clamp(last, first, g.h - 1);
  const int bandH = last - first + 1;
  // Reads come from g and writes go to a copy, so no pixel moves twice and rows outside the band
  // survive.
  LetterGrid out = g;
  for (int y = first; y <= last; ++y)
    for (int x = 0; x < g.w; ++x) out.At(x, y) = '.';
  for (int y = first; y <= last; ++y) {
    for (int x = 0; x < g.w; ++x) {
      // ny counts from the top of the band. In band 2 to 5 with dy = 1, row 5 gives 4: wrapping
      // puts it in row 2, otherwise it is dropped.
      int nx = x + dx, ny = y - first + dy;
      if (wrap) {
        nx = Wrap(nx, g.w);
        ny = Wrap(ny, bandH);
      } else if (nx < 0 || nx >= g.w || ny < 0 || ny >= bandH) {
        continue;
      }
      out.At(nx, ny + first) = g.At(x, y);
    }
  }
  g = out;
}

}  // namespace

FrameBuilder::FrameBuilder(const ArtBook& book) : book_(book) {
  for (const auto& f : book.frames) {
    // Names must be unique across all sheets, because bases and steps refer to a frame by name
    // alone.
    auto [it, fresh] = byName_.emplace(f.name, &f);
    if (!fresh) {
      Fail(f.place, "frame '" + f.name + "' is already defined at " + it->second->place.Describe());
    }
  }
}

const FrameSource& FrameBuilder::Source(const std::string& frame, const SourcePlace& usedAt) const {
  auto it = byName_.find(frame);
  if (it == byName_.end()) Fail(usedAt, "no frame is named '" + frame + "'");
  return *it->second;
}

const LetterGrid& FrameBuilder::Letters(const std::string& frame) {
  auto done = built_.find(frame);
  if (done != built_.end()) return done->second;
  // Build and the Paste step call Source themselves first, so that a missing name is reported at
  // the line that mentions it.
  const FrameSource& f = Source(frame, SourcePlace{"(sheet)", 0});
  // A name still on the stack was requested during its own construction, as with A from B and B
  // from A; unchecked, this would recurse without end.
  if (std::find(building_.begin(), building_.end(), frame) != building_.end())
    Fail(f.place, "frame '" + frame + "' is built from itself");
  building_.push_back(frame);
  LetterGrid g = Build(f);
  building_.pop_back();
  // References into a std::map survive later insertions, so callers can hold one while further
  // frames are built.
  return built_.emplace(frame, std::move(g)).first->second;
}

LetterGrid FrameBuilder::Build(const FrameSource& f) {
  LetterGrid g;
  if (!f.derived) {
    g.h = static_cast<int>(f.rows.size());
    g.w = static_cast<int>(f.rows[0].size());
    for (const auto& row : f.rows) g.px.insert(g.px.end(), row.begin(), row.end());
  } else if (!f.base.empty()) {
    Source(f.base, f.place);
    g = Letters(f.base);
  } else {
    if (f.blankW <= 0 || f.blankH <= 0) Fail(f.place, "a blank frame needs a positive size");
    g = Blank(f.blankW, f.blankH);
  }
  for (const auto& op : f.ops) Apply(f, op, g);

  // Checked after the steps and against the frame's own palette, not the base's, so pasted letters
  // must exist there too. Colours relies on this when it calls at().
  auto palette = book_.palettes.find(f.palette);
  if (palette == book_.palettes.end()) Fail(f.place, "palette '" + f.palette + "' is not defined");
  for (char c : g.px) {
    if (c != '.' && !palette->second.colours.count(c))
      Fail(f.place, std::string("frame '") + f.name + "' uses letter '" + c + "', which palette '" +
                        f.palette + "' does not define");
  }
  return g;
}

void FrameBuilder::Apply(const FrameSource& f, const FrameOp& op, LetterGrid& g) {
  using K = FrameOp::Kind;
  switch (op.kind) {
    case K::FlipX:
      for (int y = 0; y < g.h; ++y)
        for (int x = 0; x < g.w / 2; ++x) std::swap(g.At(x, y), g.At(g.w - 1 - x, y));
      break;
    case K::FlipY:
      for (int y = 0; y < g.h / 2; ++y)
        for (int x = 0; x < g.w; ++x) std::swap(g.At(x, y), g.At(x, g.h - 1 - y));
      break;
    case K::Shift:
    case K::Move:
      Offset(g, op.x, op.y, op.firstRow, op.lastRow, op.kind == K::Shift);
      break;
    case K::Recolor: {
      const int first = op.firstRow < 0 ? 0 : std::max(0, op.firstRow);
      const int last = op.firstRow < 0 ? g.h - 1 : std::min(g.h - 1, op.lastRow);
      for (int y = first; y <= last; ++y) {
        for (int x = 0; x < g.w; ++x) {
          char& c = g.At(x, y);
          size_t i = op.from.find(c);
          // Each pixel is looked up once, so 'recolor AB BA' swaps the two letters.
          if (c != '.' && i != std::string::npos) c = op.to[i];
        }
      }
      break;
    }
    case K::Text:
      StampText(op, g);
      break;
    case K::Outline: {
      // Neighbours are read from g while the outline goes to a copy; otherwise fresh outline
      // pixels would count as neighbours and the line would spread.
      LetterGrid out = g;
      for (int y = 0; y < g.h; ++y) {
        for (int x = 0; x < g.w; ++x) {
          if (g.At(x, y) != '.') continue;
          bool touches = false;
          for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
              if ((dx == 0 && dy == 0) || (!op.diagonal && dx != 0 && dy != 0)) continue;
              int nx = x + dx, ny = y + dy;
              if (nx >= 0 && nx < g.w && ny >= 0 && ny < g.h && g.At(nx, ny) != '.') touches = true;
            }
          }
          if (touches) out.At(x, y) = op.letter;
        }
      }
      g = out;
      break;
    }
    case K::Paste: {
      Source(op.text, op.place);
      if (op.text == f.name) Fail(op.place, "a frame cannot paste itself");
      const LetterGrid& src = Letters(op.text);
      for (int y = 0; y < src.h; ++y) {
        for (int x = 0; x < src.w; ++x) {
          char c = src.At(op.flip ? src.w - 1 - x : x, y);
          int tx = op.x + x, ty = op.y + y;
          if (c == '.' || tx < 0 || tx >= g.w || ty < 0 || ty >= g.h) continue;
          if (!op.under || g.At(tx, ty) == '.') g.At(tx, ty) = c;
        }
      }
      break;
    }
    case K::Fill:
      // The area is cut to the grid: x = -2 with w = 5 fills columns 0 to 2. The letter '.'
      // erases.
      for (int y = std::max(0, op.y); y < std::min(g.h, op.y + op.h); ++y)
        for (int x = std::max(0, op.x); x < std::min(g.w, op.x + op.w); ++x) g.At(x, y) = op.letter;
      break;
  }
}

// Letters of the bitmap font ("g<code>" frames), painted in one colour wherever a glyph is opaque.
void FrameBuilder::StampText(const FrameOp& op, LetterGrid& g) {
  auto glyphName = [](char c) {
    std::string name = "g" + std::to_string(static_cast<unsigned char>(c));
    return name;
  };
  std::vector<const LetterGrid*> glyphs;
  int width = 0;
  for (char c : op.text) {
    // Small letters borrow the capitals, and a character without a glyph shows as '?', whose glyph
    // must then exist.
    char look = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    if (!byName_.count(glyphName(look))) look = '?';
    const LetterGrid& glyph = Letters(glyphName(look));
    glyphs.push_back(&glyph);
    width += glyph.w * op.scale;
  }
  width -= op.scale;  // each glyph carries one column of spacing at its right
  // Three glyphs 6 wide at scale 2 give 36 - 2 = 34, so in a 64-wide frame centred text starts at
  // 15.
  int x0 = op.centred ? (g.w - width) / 2 : op.x;
  for (const LetterGrid* glyph : glyphs) {
    for (int y = 0; y < glyph->h * op.scale; ++y) {
      for (int x = 0; x < glyph->w * op.scale; ++x) {
        // Integer division repeats each glyph pixel `scale` times in both directions.
        if (glyph->At(x / op.scale, y / op.scale) == '.') continue;
        int tx = x0 + x, ty = op.y + y;
        if (tx >= 0 && tx < g.w && ty >= 0 && ty < g.h) g.At(tx, ty) = op.letter;
      }
    }
    x0 += glyph->w * op.scale;
  }
}

Image FrameBuilder::Colours(const std::string& frame) {
  const LetterGrid& g = Letters(frame);
  const FrameSource& f = *byName_.at(frame);
  const Palette& palette = book_.palettes.at(f.palette);
  Image img;
  img.w = g.w;
  img.h = g.h;
  img.px.reserve(g.px.size());
  for (char c : g.px) img.px.push_back(c == '.' ? 0u : palette.colours.at(c));
  return img;
}

}  // namespace fpart
