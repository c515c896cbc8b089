/*
 * Reads sprite text line by line and adds what it defines to the caller's ArtBook. Parser::Run
 * works as a small state machine: outside a block a line goes to Directive, which records a
 * setting or opens a palette, grid or derive block, and the block's own method then takes the
 * lines up to 'end'. A frame grows in current_ and enters the book at its 'end'. The chosen sheet,
 * palette and pivot apply to what follows them in the same file. A line that cannot be read throws
 * with its file and line, leaving earlier additions in the book.
 */
#include "ArtSource.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fpart {
namespace {

[[noreturn]] void Fail(const SourcePlace& place, const std::string& what) {
  throw std::runtime_error(place.Describe() + ": " + what);
}

std::string Trim(const std::string& s) {
  // '\r' is in the set so that files with Windows line ends still match words such as 'end'.
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

std::vector<std::string> Words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> words;
  std::string w;
  while (in >> w) words.push_back(w);
  return words;
}

float ToFloat(const SourcePlace& place, const std::string& s) {
  try {
    // stof stops at the first character it cannot use, so the used length is compared with the
    // whole: '1.5x' gives 1.5 with 3 of 4 characters used and is refused. Fail stands after the
    // catch because inside the try its own exception would be swallowed.
    size_t used = 0;
    float v = std::stof(s, &used);
    if (used == s.size()) return v;
  } catch (const std::exception&) {
  }
  Fail(place, "'" + s + "' is not a number");
}

int ToInt(const SourcePlace& place, const std::string& s) {
  try {
    size_t used = 0;
    int v = std::stoi(s, &used);
    if (used == s.size()) return v;
  } catch (const std::exception&) {
  }
  Fail(place, "'" + s + "' is not a whole number");
}

// Takes one byte, so a non-ASCII character in UTF-8 is refused. '.' passes here: PaletteLine bars
// it itself, while a fill with '.' clears pixels.
char ToLetter(const SourcePlace& place, const std::string& s) {
  if (s.size() != 1) Fail(place, "'" + s + "' is not a single palette letter");
  return s[0];
}

uint32_t ToColour(const SourcePlace& place, const std::string& hex) {
  if (hex.size() != 6 && hex.size() != 8) Fail(place, "colour '" + hex + "' is not RRGGBB[AA]");
  uint32_t v = 0;
  for (char c : hex) {
    int d = (c >= '0' && c <= '9')   ? c - '0'
            : (c >= 'a' && c <= 'f') ? c - 'a' + 10
            : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                     : -1;
    if (d < 0) Fail(place, "colour '" + hex + "' is not hexadecimal");
    v = v * 16 + static_cast<uint32_t>(d);
  }
  // Six digits get full opacity in the low byte: FF8000 becomes 0xFF8000FF. Eight digits already
  // fill the 32 bits, alpha last.
  return hex.size() == 6 ? (v << 8) | 0xFFu : v;
}

// "Name0..3" stands for Name0 Name1 Name2 Name3.
void ExpandFrameList(const SourcePlace& place, const std::string& token,
                     std::vector<std::string>& out) {
  size_t dots = token.find("..");
  if (dots == std::string::npos) {
    out.push_back(token);
    return;
  }
  // Walks back from the dots over the digits: in "Walk08..10" dots is 6 and digits stops at 4,
  // leaving the stem "Walk". The numbers pass through int, so leading zeros vanish and the names
  // are Walk8, Walk9 and Walk10.
  size_t digits = dots;
  while (digits > 0 && std::isdigit(static_cast<unsigned char>(token[digits - 1]))) --digits;
  if (digits == dots) Fail(place, "range '" + token + "' needs a number before '..'");
  std::string stem = token.substr(0, digits);
  int first = ToInt(place, token.substr(digits, dots - digits));
  int last = ToInt(place, token.substr(dots + 2));
  if (last < first) Fail(place, "range '" + token + "' runs backwards");
  for (int i = first; i <= last; ++i) out.push_back(stem + std::to_string(i));
}

// Text of a quoted string at the end of a line: text center 4 W "PLAY".
std::string QuotedTail(const SourcePlace& place, const std::string& line) {
  // Searches the whole line because Words would split the string at its spaces. The first and last
  // quote delimit it, so quotes in between stay in the text.
  size_t a = line.find('"');
  size_t b = line.rfind('"');
  if (a == std::string::npos || b == a) Fail(place, "text needs a string in double quotes");
  return line.substr(a + 1, b - a - 1);
}

class Parser {
 public:
  Parser(const std::string& path, ArtBook& book) : book_(book) {
    place_.file = std::filesystem::path(path).filename().string();
    // Until a 'sheet' line says otherwise, definitions go to the sheet named after the file:
    // hero.txt fills 'hero'. It is not entered in the book yet, so a file of palettes alone
    // creates no sheet.
    sheet_ = std::filesystem::path(path).stem().string();
  }

  void Run(std::istream& in) {
    std::string raw;
    while (std::getline(in, raw)) {
      ++place_.line;
      std::string line = Trim(raw);
      // Grids come before the blank and comment test: a row starting with '#' counts as pixels
      // there, and an empty line is an error.
      if (block_ == Block::Grid) {
        GridLine(line);
        continue;
      }
      if (line.empty() || line[0] == '#') continue;
      switch (block_) {
        case Block::None:
          Directive(line);
          break;
        case Block::Palette:
          PaletteLine(line);
          break;
        case Block::Derive:
          DeriveLine(line);
          break;
        case Block::Grid:
          break;
      }
    }
    // Without this check an unfinished frame would be lost silently, as it enters the book only at
    // 'end'.
    if (block_ != Block::None) Fail(place_, "the file ends inside a block; 'end' is missing");
  }

 private:
  enum class Block { None, Palette, Grid, Derive };

  void NoteSheet() {
    // emplace leaves existing settings alone and reports true only for a new name, so sheetOrder
    // lists a sheet once even when several files feed it.
    if (book_.sheets.emplace(sheet_, SheetSettings{}).second) book_.sheetOrder.push_back(sheet_);
  }

  // Reads "[pivot x y] [internal]" from the end of a frame header.
  void FrameOptions(FrameSource& f, const std::vector<std::string>& w, size_t from) {
    for (size_t i = from; i < w.size(); ++i) {
      if (w[i] == "pivot" && i + 2 < w.size()) {
        f.pivotX = ToFloat(place_, w[i + 1]);
        f.pivotY = ToFloat(place_, w[i + 2]);
        i += 2;
      } else if (w[i] == "internal") {
        f.internal = true;
      } else {
        Fail(place_, "unknown frame option '" + w[i] + "'");
      }
    }
  }

  FrameSource NewFrame(const std::string& name) {
    // Only the choice of a palette is checked here; FrameBuilder looks the name up when it builds
    // the frame.
    if (palette_.empty()) Fail(place_, "no palette chosen: write 'use <palette>' first");
    FrameSource f;
    f.name = name;
    // Sheet, palette and pivot are copied now, so a later 'use' or 'pivot' line leaves this frame
    // as it is.
    f.sheet = sheet_;
    f.palette = palette_;
    f.place = place_;
    f.pivotX = pivotX_;
    f.pivotY = pivotY_;
    NoteSheet();
    return f;
  }

  void Directive(const std::string& line) {
    auto w = Words(line);
    const std::string& key = w[0];
    if (key == "sheet" && w.size() == 2) {
      sheet_ = w[1];
      NoteSheet();
    } else if (key == "palette" && (w.size() == 2 || (w.size() == 4 && w[2] == "extends"))) {
      Palette p;
      if (w.size() == 4) {
        // The base must be defined before this line. Its colours are copied, so entries added to
        // it later do not reach this palette.
        auto base = book_.palettes.find(w[3]);
        if (base == book_.palettes.end()) Fail(place_, "palette '" + w[3] + "' is not defined");
        p = base->second;
      }
      book_.palettes[w[1]] = p;
      paletteName_ = w[1];
      block_ = Block::Palette;
    } else if (key == "use" && w.size() == 2) {
      palette_ = w[1];
    } else if (key == "pivot" && w.size() == 3) {
      pivotX_ = ToFloat(place_, w[1]);
      pivotY_ = ToFloat(place_, w[2]);
    } else if (key == "line-height" && w.size() == 2) {
      // NoteSheet must come first: operator[] alone would create the entry, and a later NoteSheet
      // would then find it and never add the sheet to sheetOrder.
      NoteSheet();
      book_.sheets[sheet_].lineHeight = ToInt(place_, w[1]);
    } else if (key == "sheet-width" && w.size() == 2) {
      NoteSheet();
      book_.sheets[sheet_].maxWidth = ToInt(place_, w[1]);
    } else if (key == "sheet-grid" && w.size() == 3) {
      NoteSheet();
      book_.sheets[sheet_].cellW = ToInt(place_, w[1]);
      book_.sheets[sheet_].cellH = ToInt(place_, w[2]);
    } else if (key == "frame" && w.size() >= 2) {
      current_ = NewFrame(w[1]);
      FrameOptions(current_, w, 2);
      block_ = Block::Grid;
    } else if (key == "glyph" && w.size() >= 2) {
      // Glyph frames are named by character code, 'A' as g65 and a space as g32, the form
      // StampText looks up. The word 'space' is needed because Words drops blanks.
      int code = w[1] == "space" ? ' ' : static_cast<unsigned char>(w[1][0]);
      if (w[1] != "space" && w[1].size() != 1) Fail(place_, "glyph takes one character or 'space'");
      current_ = NewFrame("g" + std::to_string(code));
      FrameOptions(current_, w, 2);
      block_ = Block::Grid;
    } else if (key == "derive" && w.size() >= 4 && (w[2] == "from" || w[2] == "size")) {
      current_ = NewFrame(w[1]);
      current_.derived = true;
      // Index of the first option word: 4 after 'derive B from A', 5 after 'derive B size 16 8'.
      // With 'size' the base stays empty, which is how Build tells the two apart.
      size_t options = 4;
      if (w[2] == "from") {
        current_.base = w[3];
      } else {
        if (w.size() < 5) Fail(place_, "derive ... size needs a width and a height");
        current_.blankW = ToInt(place_, w[3]);
        current_.blankH = ToInt(place_, w[4]);
        options = 5;
      }
      FrameOptions(current_, w, options);
      block_ = Block::Derive;
    } else if (key == "clip" && w.size() >= 5) {
      ClipLine(w);
    } else {
      Fail(place_, "cannot read '" + line + "'");
    }
  }

  // clip <name> fps <n> loop|once <frames...>
  void ClipLine(const std::vector<std::string>& w) {
    // 'clip Walk fps 8 loop Walk0..3' yields four frames. Their names are not looked up here, so a
    // clip may precede its frames.
    ClipSource c;
    c.name = w[1];
    c.sheet = sheet_;
    c.place = place_;
    if (w[2] != "fps") Fail(place_, "clip needs 'fps <n>' after its name");
    c.fps = ToFloat(place_, w[3]);
    if (w[4] != "loop" && w[4] != "once") Fail(place_, "clip needs 'loop' or 'once'");
    c.loop = w[4] == "loop";
    for (size_t i = 5; i < w.size(); ++i) ExpandFrameList(place_, w[i], c.frames);
    if (c.frames.empty()) Fail(place_, "clip '" + c.name + "' lists no frames");
    NoteSheet();
    book_.clips.push_back(c);
  }

  void PaletteLine(const std::string& line) {
    auto w = Words(line);
    if (w.size() == 1 && w[0] == "end") {
      block_ = Block::None;
      return;
    }
    if (w.size() < 2) Fail(place_, "palette lines read '<letter> <RRGGBB[AA]>'");
    char letter = ToLetter(place_, w[0]);
    if (letter == '.' || letter == '#') Fail(place_, "'.' and '#' cannot be palette letters");
    // A repeated letter takes the newer colour, which lets an extending palette override what it
    // inherited.
    book_.palettes[paletteName_].colours[letter] = ToColour(place_, w[1]);
  }

  void GridLine(const std::string& line) {
    if (line == "end") {
      if (current_.rows.empty()) Fail(place_, "frame '" + current_.name + "' has no rows");
      book_.frames.push_back(current_);
      block_ = Block::None;
      return;
    }
    if (line.empty()) Fail(place_, "empty line inside the grid of '" + current_.name + "'");
    // The first row sets the width. Build joins the rows into one flat array and relies on equal
    // lengths and on at least one row.
    if (!current_.rows.empty() && line.size() != current_.rows[0].size())
      Fail(place_, "row of " + std::to_string(line.size()) + " pixels in frame '" + current_.name +
                       "', whose first row has " + std::to_string(current_.rows[0].size()));
    current_.rows.push_back(line);
  }

  void DeriveLine(const std::string& line) {
    auto w = Words(line);
    if (w.size() == 1 && w[0] == "end") {
      book_.frames.push_back(current_);
      block_ = Block::None;
      return;
    }
    FrameOp op;
    op.place = place_;
    const std::string& key = w[0];
    // n counts the step's own word too: need(3) means the key and two values.
    auto need = [&](size_t n) {
      if (w.size() < n) Fail(place_, "'" + key + "' needs more values");
    };
    if (key == "flipx") {
      op.kind = FrameOp::Kind::FlipX;
    } else if (key == "flipy") {
      op.kind = FrameOp::Kind::FlipY;
    } else if (key == "shift" || key == "move") {
      need(3);
      op.kind = key == "shift" ? FrameOp::Kind::Shift : FrameOp::Kind::Move;
      op.x = ToInt(place_, w[1]);
      op.y = ToInt(place_, w[2]);
      // Either exactly three words or a row band after them: 'shift 1 0 rows 2 5' turns rows 2 to
      // 5 one pixel to the right.
      if (w.size() >= 6 && w[3] == "rows") {
        op.firstRow = ToInt(place_, w[4]);
        op.lastRow = ToInt(place_, w[5]);
      } else if (w.size() != 3) {
        Fail(place_, "'" + key + " dx dy' takes only 'rows <first> <last>' after it");
      }
    } else if (key == "recolor") {
      need(3);
      op.kind = FrameOp::Kind::Recolor;
      op.from = w[1];
      op.to = w[2];
      // Equal lengths keep op.to[i] in range when Apply pairs the letters by index.
      if (op.from.size() != op.to.size()) Fail(place_, "recolor needs letter lists of one length");
      if (w.size() >= 6 && w[3] == "rows") {
        op.firstRow = ToInt(place_, w[4]);
        op.lastRow = ToInt(place_, w[5]);
      } else if (w.size() != 3) {
        Fail(place_, "'recolor <from> <to>' takes only 'rows <first> <last>' after it");
      }
    } else if (key == "text") {
      need(5);
      op.kind = FrameOp::Kind::Text;
      op.centred = w[1] == "center";
      if (!op.centred) op.x = ToInt(place_, w[1]);
      op.y = ToInt(place_, w[2]);
      op.letter = ToLetter(place_, w[3]);
      // The optional scale stands before the string: x2 doubles the text size. If this word
      // already opens the quotes, the scale stays 1.
      if (w[4].size() > 1 && w[4][0] == 'x' && w[4][1] != '"')
        op.scale = ToInt(place_, w[4].substr(1));
      op.text = QuotedTail(place_, line);
    } else if (key == "outline") {
      need(2);
      op.kind = FrameOp::Kind::Outline;
      op.letter = ToLetter(place_, w[1]);
      op.diagonal = w.size() >= 3 && w[2] == "diagonal";
    } else if (key == "paste") {
      need(4);
      op.kind = FrameOp::Kind::Paste;
      op.text = w[1];
      op.x = ToInt(place_, w[2]);
      op.y = ToInt(place_, w[3]);
      for (size_t i = 4; i < w.size(); ++i) {
        if (w[i] == "flipx") {
          op.flip = true;
        } else if (w[i] == "under") {
          op.under = true;
        } else {
          Fail(place_, "unknown paste option '" + w[i] + "'");
        }
      }
    } else if (key == "fill") {
      need(6);
      op.kind = FrameOp::Kind::Fill;
      op.x = ToInt(place_, w[1]);
      op.y = ToInt(place_, w[2]);
      op.w = ToInt(place_, w[3]);
      op.h = ToInt(place_, w[4]);
      op.letter = ToLetter(place_, w[5]);
    } else {
      Fail(place_, "unknown step '" + key + "' in derived frame '" + current_.name + "'");
    }
    current_.ops.push_back(op);
  }

  ArtBook& book_;
  SourcePlace place_;
  Block block_ = Block::None;
  std::string sheet_;
  std::string palette_;
  // The palette being defined, kept apart from palette_, which new frames use: defining a palette
  // does not select it.
  std::string paletteName_;
  float pivotX_ = 0.5f, pivotY_ = 0.5f;
  FrameSource current_;
};

}  // namespace

void ParseArtFile(const std::string& path, ArtBook& book) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  Parser(path, book).Run(in);
}

}  // namespace fpart
