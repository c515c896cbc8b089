// fp-art: builds the game's sprite sheets from the text sources in assets/art-src.
//   fp-art <art-src dir> <sprites dir> [--preview <dir> <scale>] [--icon <frame> <dir> <name>]
//          [--web-icons <frame> <dir> <RRGGBB>]
// Every *.txt of the source directory is read (in name order); each sheet named in them is
// written as <sprites dir>/<sheet>.png and <sheet>.json. Same sources, same bytes.
// --preview also writes each sheet enlarged on a dark checkerboard, for looking at the art.
// --icon writes a square frame as the desktop's icon in each of its usual sizes, enlarged by
// whole steps: <dir>/<N>x<N>/apps/<name>.png for N = 16, 32, 48, 64, 128 and 256.
// --web-icons writes the icons of the web page's manifest into <dir>: icon-192.png and
// icon-512.png as the frame is, and on an opaque square of the colour given, the frame smaller
// in the middle: icon-maskable-512.png (inside the circle a launcher may cut it to) and
// apple-touch-icon.png (180 px; a home screen that shows transparency as black).
#include <algorithm>
#include <cstdint>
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

// The frame enlarged by `scale` in the middle of a `size` square of the opaque colour `back`.
fpart::Image Padded(const fpart::Image& img, int size, int scale, uint32_t back) {
  fpart::Image big = Enlarged(img, scale);
  fpart::Image out;
  out.w = out.h = size;
  out.px.assign(static_cast<size_t>(size * size), back);
  const int x0 = (size - big.w) / 2, y0 = (size - big.h) / 2;
  for (int y = 0; y < big.h; ++y) {
    for (int x = 0; x < big.w; ++x) {
      uint32_t c = big.px[static_cast<size_t>(y * big.w + x)];
      uint32_t a = c & 0xFF;
      uint32_t mixed = 0xFF;
      for (int shift = 24; shift >= 8; shift -= 8) {
        uint32_t fg = (c >> shift) & 0xFF, bg = (back >> shift) & 0xFF;
        mixed |= ((fg * a + bg * (255 - a)) / 255) << shift;
      }
      out.px[static_cast<size_t>((y0 + y) * size + x0 + x)] = mixed;
    }
  }
  return out;
}

void WriteWebIcons(fpart::FrameBuilder& builder, const std::string& frame, const fs::path& dir,
                   const std::string& colour) {
  const fpart::Image px = builder.Colours(frame);
  if (px.w != px.h || 192 % px.w != 0 || 512 % px.w != 0)
    throw std::runtime_error("the icon '" + frame + "' must be square and divide 192 and 512");
  if (colour.size() != 6 || colour.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
    throw std::runtime_error("the web icons' background '" + colour + "' is not RRGGBB");
  const uint32_t back = (static_cast<uint32_t>(std::stoul(colour, nullptr, 16)) << 8) | 0xFF;
  fs::create_directories(dir);
  fpart::WritePng(Enlarged(px, 192 / px.w), (dir / "icon-192.png").string());
  fpart::WritePng(Enlarged(px, 512 / px.w), (dir / "icon-512.png").string());
  // The safe zone of a maskable icon is the middle circle of 80% of its width: the frame's
  // square must fit inside it, corners and all.
  int scale = 1;
  while (2 * (scale + 1) * px.w * (scale + 1) * px.w <= 0.64 * 512 * 512) ++scale;
  fpart::WritePng(Padded(px, 512, scale, back), (dir / "icon-maskable-512.png").string());
  fpart::WritePng(Padded(px, 180, 160 / px.w, back), (dir / "apple-touch-icon.png").string());
  std::cout << "web icons: " << frame << " in 4 files\n";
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
  std::string previewDir, iconFrame, iconDir, iconName, webFrame, webDir, webColour;
  int previewScale = 1;
  bool usage = args.size() < 2;
  for (size_t i = 2; i < args.size() && !usage; ++i) {
    if (args[i] == "--preview" && i + 2 < args.size()) {
      previewDir = args[i + 1];
      previewScale = std::max(1, std::atoi(args[i + 2].c_str()));
      i += 2;
    } else if (args[i] == "--icon" && i + 3 < args.size()) {
      iconFrame = args[i + 1];
      iconDir = args[i + 2];
      iconName = args[i + 3];
      i += 3;
    } else if (args[i] == "--web-icons" && i + 3 < args.size()) {
      webFrame = args[i + 1];
      webDir = args[i + 2];
      webColour = args[i + 3];
      i += 3;
    } else {
      usage = true;
    }
  }
  if (usage) {
    std::cerr << "usage: fp-art <art-src dir> <sprites dir> [--preview <dir> <scale>]"
                 " [--icon <frame> <dir> <name>] [--web-icons <frame> <dir> <RRGGBB>]\n";
    return 2;
  }
  try {
    const fs::path srcDir = args[0], outDir = args[1];
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(srcDir))
      if (entry.path().extension() == ".txt") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    if (files.empty()) throw std::runtime_error("no *.txt sources in " + srcDir.string());

    fpart::ArtBook book;
    for (const auto& f : files) fpart::ParseArtFile(f.string(), book);
    fpart::FrameBuilder builder(book);

    fs::create_directories(outDir);
    for (const auto& sheet : book.sheetOrder) {
      CheckClips(book, sheet);
      std::vector<fpart::FrameToPack> frames;
      for (const auto& f : book.frames) {
        if (f.sheet != sheet) continue;
        fpart::Image px = builder.Colours(f.name);  // builds internal frames too: errors show
        if (!f.internal) frames.push_back({f.name, std::move(px), f.pivotX, f.pivotY});
      }
      if (frames.empty()) continue;  // a file of palettes only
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
    if (!iconFrame.empty()) WriteIcons(builder, iconFrame, iconDir, iconName);
    if (!webFrame.empty()) WriteWebIcons(builder, webFrame, webDir, webColour);
  } catch (const std::exception& e) {
    std::cerr << "fp-art: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
