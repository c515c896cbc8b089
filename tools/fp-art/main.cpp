// fp-art: builds the game's sprite sheets from the text sources in assets/art-src.
//   fp-art <art-src dir> <sprites dir> [--preview <dir> <scale>] [--icon <frame> <dir> <name>]
// Every *.txt of the source directory is read (in name order); each sheet named in them is
// written as <sprites dir>/<sheet>.png and <sheet>.json. Same sources, same bytes.
// --preview also writes each sheet enlarged on a dark checkerboard, for looking at the art.
// --icon writes a square frame as the desktop's icon in each of its usual sizes, enlarged by
// whole steps: <dir>/<N>x<N>/apps/<name>.png for N = 16, 32, 48, 64, 128 and 256.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "ArtSource.h"
#include "FrameBuilder.h"
#include "SheetPacker.h"
#include "SheetWriter.h"

namespace fs = std::filesystem;

namespace {

// Gathers the frame names of the sheet first, then holds its clips against them, and throws at the
// first fault with the clip's place in the source. Internal frames stay out of the set, so a clip
// that uses one fails just like a clip with an unknown frame.
void CheckClips(const fpart::ArtBook& book, const std::string& sheet) {
  std::set<std::string> frames, clips;
  for (const auto& f : book.frames)
    if (f.sheet == sheet && !f.internal) frames.insert(f.name);
  for (const auto& c : book.clips) {
    if (c.sheet != sheet) continue;
    // insert() gives false for a name already in the set. Clips of other sheets were passed over
    // above, so two sheets may each have a clip of the same name.
    if (!clips.insert(c.name).second)
      throw std::runtime_error(c.place.Describe() + ": clip '" + c.name + "' is defined twice");
    if (frames.count(c.name))
      throw std::runtime_error(c.place.Describe() + ": clip '" + c.name +
                               "' has the name of a frame of its sheet");
    for (const auto& f : c.frames)
      if (!frames.count(f))
        throw std::runtime_error(c.place.Describe() + ": clip '" + c.name + "' uses '" + f +
                                 "', which is not a frame of sheet '" + sheet + "'");
  }
}

// Integer division maps each block of scale by scale pixels to one source pixel, so edges stay
// hard and alpha is copied as it is. At scale 3, x = 0 to 2 read column 0 and x = 3 to 5 read
// column 1.
fpart::Image Enlarged(const fpart::Image& img, int scale) {
  fpart::Image out;
  out.w = img.w * scale;
  out.h = img.h * scale;
  out.px.resize(static_cast<size_t>(out.w * out.h));
  for (int y = 0; y < out.h; ++y)
    for (int x = 0; x < out.w; ++x)
      out.px[static_cast<size_t>(y * out.w + x)] =
          img.px[static_cast<size_t>((y / scale) * img.w + x / scale)];
  return out;
}

void WriteIcons(fpart::FrameBuilder& builder, const std::string& frame, const fs::path& dir,
                const std::string& name) {
  const fpart::Image px = builder.Colours(frame);
  for (int size : {16, 32, 48, 64, 128, 256}) {
    // 16 comes first and divides all the later sizes, so a width that passes here once passes
    // every time, and a bad one throws before any icon is written. A frame 8 wide is enlarged 2
    // times for 16 and 32 times for 256; one 32 wide is refused.
    if (px.w != px.h || size % px.w != 0)
      throw std::runtime_error("the icon '" + frame + "' must be square and divide " +
                               std::to_string(size) + " pixels");
    const fs::path apps = dir / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
    fs::create_directories(apps);
    fpart::WritePng(Enlarged(px, size / px.w), (apps / (name + ".png")).string());
  }
  std::cout << "icon " << name << ": " << frame << " in 6 sizes\n";
}

fpart::Image Preview(const fpart::Image& img, int scale) {
  fpart::Image out;
  out.w = img.w * scale;
  out.h = img.h * scale;
  out.px.resize(static_cast<size_t>(out.w * out.h));
  for (int y = 0; y < out.h; ++y) {
    for (int x = 0; x < out.w; ++x) {
      uint32_t c = img.px[static_cast<size_t>((y / scale) * img.w + x / scale)];
      // The squares are 4 output pixels wide whatever the scale. At y = 0, x = 0 to 3 is light and
      // x = 4 to 7 dark; at x = 4, y = 4 the sum is 2, so light again.
      bool dark = ((x / 4 + y / 4) & 1) != 0;
      uint32_t back = dark ? 0x303040FFu : 0x404858FFu;
      uint32_t a = c & 0xFF;
      // Alpha is the lowest byte and starts full, so the preview is opaque; the loop fills in the
      // three colour bytes above it.
      uint32_t mixed = 0xFF;
      for (int shift = 24; shift >= 8; shift -= 8) {
        uint32_t fg = (c >> shift) & 0xFF, bg = (back >> shift) & 0xFF;
        // A colour byte of 200 at alpha 128 over 48 gives (25600 + 6096) / 255 = 124. Alpha 255
        // gives the art alone and alpha 0 the board alone.
        mixed |= ((fg * a + bg * (255 - a)) / 255) << shift;
      }
      out.px[static_cast<size_t>(y * out.w + x)] = mixed;
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  std::string previewDir, iconFrame, iconDir, iconName;
  int previewScale = 1;
  bool usage = args.size() < 2;
  for (size_t i = 2; i < args.size() && !usage; ++i) {
    // An option with too few values after it falls through to the usage message. The loop's own
    // ++i steps over the option, the += over its values.
    if (args[i] == "--preview" && i + 2 < args.size()) {
      previewDir = args[i + 1];
      // atoi gives 0 for text that is no number, which becomes scale 1 here.
      previewScale = std::max(1, std::atoi(args[i + 2].c_str()));
      i += 2;
    } else if (args[i] == "--icon" && i + 3 < args.size()) {
      iconFrame = args[i + 1];
      iconDir = args[i + 2];
      iconName = args[i + 3];
      i += 3;
    } else {
      usage = true;
    }
  }
  if (usage) {
    std::cerr << "usage: fp-art <art-src dir> <sprites dir> [--preview <dir> <scale>]"
                 " [--icon <frame> <dir> <name>]\n";
    return 2;
  }
  try {
    const fs::path srcDir = args[0], outDir = args[1];
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(srcDir))
      if (entry.path().extension() == ".txt") files.push_back(entry.path());
    // A directory is listed in no fixed order; without the sort, the order of parsing could differ
    // between machines.
    std::sort(files.begin(), files.end());
    if (files.empty()) throw std::runtime_error("no *.txt sources in " + srcDir.string());

    fpart::ArtBook book;
    for (const auto& f : files) fpart::ParseArtFile(f.string(), book);
    fpart::FrameBuilder builder(book);

    fs::create_directories(outDir);
    for (const auto& sheet : book.sheetOrder) {
      // Comes before packing, so a bad clip stops the run with this sheet's files untouched;
      // sheets written earlier in the loop stay.
      CheckClips(book, sheet);
      std::vector<fpart::FrameToPack> frames;
      for (const auto& f : book.frames) {
        if (f.sheet != sheet) continue;
        fpart::Image px = builder.Colours(f.name);  // builds internal frames too: errors show
        if (!f.internal) frames.push_back({f.name, std::move(px), f.pivotX, f.pivotY});
      }
      if (frames.empty()) continue;  // a file of palettes only
      // The pointers lead into book.clips, which must not grow or move while they are in use.
      std::vector<const fpart::ClipSource*> clips;
      for (const auto& c : book.clips)
        if (c.sheet == sheet) clips.push_back(&c);
      const fpart::SheetSettings& settings = book.sheets.at(sheet);
      fpart::PackedSheet packed = fpart::PackSheet(frames, settings);
      fpart::WritePng(packed.image, (outDir / (sheet + ".png")).string());
      std::ofstream json(outDir / (sheet + ".json"), std::ios::binary);
      json << fpart::SheetJson(sheet, packed, clips, settings);
      if (!json) throw std::runtime_error("cannot write the description of " + sheet);
      std::cout << sheet << ": " << frames.size() << " frames, " << clips.size() << " clips, "
                << packed.image.w << "x" << packed.image.h << " px\n";
      if (!previewDir.empty()) {
        fs::create_directories(previewDir);
        fpart::WritePng(Preview(packed.image, previewScale),
                        (fs::path(previewDir) / (sheet + ".png")).string());
      }
    }
    // Comes after the sheets, so a fault in the icon ends with exit code 1 but leaves the sheets
    // written.
    if (!iconFrame.empty()) WriteIcons(builder, iconFrame, iconDir, iconName);
  } catch (const std::exception& e) {
    std::cerr << "fp-art: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
