// fp-art: builds the game's sprite sheets from the text sources in assets/art-src.
//   fp-art <art-src dir> <sprites dir> [--preview <dir> <scale>]
// Every *.txt of the source directory is read (in name order); each sheet named in them is
// written as <sprites dir>/<sheet>.png and <sheet>.json. Same sources, same bytes.
// --preview also writes each sheet enlarged on a dark checkerboard, for looking at the art.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <stdexcept>

#include "ArtSource.h"
#include "FrameBuilder.h"
#include "SheetPacker.h"
#include "SheetWriter.h"

namespace fs = std::filesystem;

namespace {

void CheckClips(const fpart::ArtBook& book, const std::string& sheet) {
  std::set<std::string> frames, clips;
  for (const auto& f : book.frames)
    if (f.sheet == sheet && !f.internal) frames.insert(f.name);
  for (const auto& c : book.clips) {
    if (c.sheet != sheet) continue;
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

fpart::Image Preview(const fpart::Image& img, int scale) {
  fpart::Image out;
  out.w = img.w * scale;
  out.h = img.h * scale;
  out.px.resize(static_cast<size_t>(out.w * out.h));
  for (int y = 0; y < out.h; ++y) {
    for (int x = 0; x < out.w; ++x) {
      uint32_t c = img.px[static_cast<size_t>((y / scale) * img.w + x / scale)];
      bool dark = ((x / 4 + y / 4) & 1) != 0;
      uint32_t back = dark ? 0x303040FFu : 0x404858FFu;
      uint32_t a = c & 0xFF;
      uint32_t mixed = 0xFF;
      for (int shift = 24; shift >= 8; shift -= 8) {
        uint32_t fg = (c >> shift) & 0xFF, bg = (back >> shift) & 0xFF;
        mixed |= ((fg * a + bg * (255 - a)) / 255) << shift;
      }
      out.px[static_cast<size_t>(y * out.w + x)] = mixed;
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 6) {
    std::cerr << "usage: fp-art <art-src dir> <sprites dir> [--preview <dir> <scale>]\n";
    return 2;
  }
  try {
    const fs::path srcDir = argv[1], outDir = argv[2];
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
      if (argc == 6 && std::string(argv[3]) == "--preview") {
        fs::create_directories(argv[4]);
        int scale = std::max(1, std::atoi(argv[5]));
        fpart::WritePng(Preview(packed.image, scale),
                        (fs::path(argv[4]) / (sheet + ".png")).string());
      }
    }
  } catch (const std::exception& e) {
    std::cerr << "fp-art: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
