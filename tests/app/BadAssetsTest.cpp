// Asset files cannot hurt the game: every case the outside probe found, played by the game on the
// shipped assets with one file changed (and drawn, so that the drawing meets what the file holds),
// ends the run in one line naming the file, and what in it is wrong, with exit status 1.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/RunGame.h"
#include "engine/audio/TestSounds.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kAssets = FROSTPEAK_ASSET_DIR;

// The shipped assets as links, folder by folder, so that one file can be put in place of its own.
std::string AssetsWith(const std::string& relative,
                       const std::function<void(const fs::path&)>& make) {
  const fs::path dir = FreshDir("bad_assets");
  std::function<void(const fs::path&, const fs::path&)> link = [&](const fs::path& from,
                                                                   const fs::path& to) {
    fs::create_directories(to);
    for (const auto& e : fs::directory_iterator(from)) {
      const fs::path target = to / e.path().filename();
      const bool above =
          fs::path(relative).string().rfind(fs::relative(e.path(), kAssets).string() + "/", 0) == 0;
      if (e.is_directory() && above)
        link(e.path(), target);
      else if (fs::relative(e.path(), kAssets) != fs::path(relative))
        fs::create_symlink(e.path(), target);
    }
  };
  link(kAssets, dir);
  make(dir / relative);
  return dir.string();
}

// The shipped file's JSON, changed by `change`.
std::function<void(const fs::path&)> Edited(const std::string& relative,
                                            std::function<void(json&)> change) {
  return [relative, change](const fs::path& to) {
    json j = json::parse(std::ifstream(kAssets / relative));
    change(j);
    std::ofstream(to) << j.dump();
  };
}

std::function<void(const fs::path&)> LinkTo(const std::string& target) {
  return [target](const fs::path& to) { fs::create_symlink(target, to); };
}

std::function<void(const fs::path&)> Bytes(std::vector<uint8_t> bytes) {
  return [bytes](const fs::path& to) {
    std::ofstream(to, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  };
}

// A PNG whose header claims width x height pixels over a few bytes of image data.
std::vector<uint8_t> PngClaiming(uint32_t width, uint32_t height) {
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                              0,    0,   0,   13,  'I',  'H',  'D',  'R'};
  for (uint32_t v : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8) png.push_back(static_cast<uint8_t>(v >> shift));
  png.insert(png.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});  // RGBA, then a checksum the header fails
  return png;
}

// A WAV file of 16-bit mono PCM at 44100 Hz with one field of its format changed.
std::vector<uint8_t> WavWith(const std::function<void(testsounds::WavFormat&)>& change) {
  testsounds::WavFormat f;
  change(f);
  return testsounds::WavOf(f, 400);
}

// An Ogg Vorbis clip of the game's with one byte of its identification header changed (at the
// packet's offset; the page's checksum is made again) or, with keepChecksum, left as it is.
std::vector<uint8_t> OggWith(size_t offset, uint8_t value, bool keepChecksum = false) {
  std::ifstream in(kAssets / "sounds/click.ogg", std::ios::binary);
  std::vector<uint8_t> ogg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ogg[27 + ogg[26] + offset] = value;
  if (!keepChecksum) testsounds::FixOggChecksum(ogg, 0);
  return ogg;
}

struct Case {
  const char* what;
  std::string file;  // under the assets folder
  std::function<void(const fs::path&)> make;
  std::string scene;
  std::vector<std::string> says;  // after the file's path
};

TEST(BadAssets, EachEndsTheRunInOneLineNamingTheFileAndTheFault) {
  auto frame = [](const char* field, json value) {
    return Edited("sprites/world.json",
                  [field, value](json& j) { j["frames"]["Banana"][field] = value; });
  };
  const std::string entryMusic = "sounds/menuTheme.ogg";
  const Case cases[] = {
      // Numbers that overflowed in drawing.
      {"a sprite pivot of 1e20",
       "sprites/world.json",
       frame("pivot", {0.5, 1e20}),
       "1",
       {": frame \"Banana\": field pivot: 1e+20 is outside -100 to 100"}},
      {"a frame height of 2147483647",
       "sprites/world.json",
       frame("h", 2147483647),
       "1",
       {": frame \"Banana\": field h: 2147483647 is outside 1 to 4095"}},
      {"a frame place beyond int, as a double",
       "sprites/world.json",
       frame("x", 3e10),
       "1",
       {": frame \"Banana\": field x: expected a whole number"}},
      {"a frame width beyond int",
       "sprites/world.json",
       frame("w", 4294967296LL),
       "1",
       {": frame \"Banana\": field w: 4294967296 is outside 1 to"}},
      {"an interface anchor of 9007199254740993",
       "scenes/Entry.json",
       Edited("scenes/Entry.json",
              [](json& j) {
                j["objects"][5]["components"][1]["anchorMin"] = {9007199254740993LL, 0};
              }),
       "Entry",
       {": object \"Canvas\": field RectTransform.anchorMin: number beyond the reach of "
        "+-1000000"}},
      {"a template's collider of 1e300",
       "templates/FloorGrass.json",
       Edited("templates/FloorGrass.json",
              [](json& j) {
                j["components"][0]["size"] = {1e300, 0.38};
              }),
       "1",
       {"field BoxCollider.size: number beyond the reach of +-1000000"}},
      // Images whose header claims more than is decoded.
      {"a PNG of 40000 x 40000",
       "sprites/hud.png",
       Bytes(PngClaiming(40000, 40000)),
       "Entry",
       {": the image is 40000 x 40000 pixels; the game takes at most 4096 x 4096"}},
      {"a PNG of 20000 x 20000",
       "sprites/hud.png",
       Bytes(PngClaiming(20000, 20000)),
       "Entry",
       {": the image is 20000 x 20000 pixels"}},
      {"a PNG of 100000 x 100000",
       "sprites/hud.png",
       Bytes(PngClaiming(100000, 100000)),
       "Entry",
       {": the image is 100000 x 100000 pixels"}},
      {"a PNG that fails its checksum",
       "sprites/hud.png",
       Bytes(PngClaiming(64, 64)),
       "Entry",
       {": Error reading the PNG file. (IHDR: CRC error)"}},
      // Files that never end.
      {"a map that is /dev/zero",
       "maps/1.tmj",
       LinkTo("/dev/zero"),
       "1",
       {": cannot be read: is not a regular file"}},
      {"a map naming /dev/zero as its tile set",
       "maps/1.tmj",
       Edited("maps/1.tmj", [](json& j) { j["tilesets"][0]["source"] = "/dev/zero"; }),
       "1",
       {": in its tile set: /dev/zero: cannot be read: is not a regular file"}},
      {"a tile set that is /dev/zero",
       "tiles/tiles.tsj",
       LinkTo("/dev/zero"),
       "1",
       {"tiles.tsj: cannot be read: is not a regular file"}},
      {"a sprite sheet that is /dev/zero",
       "sprites/world.json",
       LinkTo("/dev/zero"),
       "1",
       {": cannot read the sprite sheet: is not a regular file"}},
      {"a scene that is /dev/zero",
       "scenes/1.json",
       LinkTo("/dev/zero"),
       "1",
       {": cannot read the scene file: is not a regular file"}},
      {"a template that is /dev/zero",
       "templates/FloorGrass.json",
       LinkTo("/dev/zero"),
       "1",
       {": cannot read the template \"FloorGrass\": is not a regular file"}},
      {"a sound that is /dev/zero",
       entryMusic,
       LinkTo("/dev/zero"),
       "Entry",
       {"object \"Music\": field AudioSource.clip:", ") is not a regular file"}},
      // WAV headers the window's mixer refuses, refused headless too.
      {"a WAV of 0 bits",
       entryMusic,
       Bytes(WavWith([](auto& f) { f.bits = 0; })),
       "Entry",
       {": Invalid bits per sample"}},
      {"a WAV of 7 bits",
       entryMusic,
       Bytes(WavWith([](auto& f) { f.bits = 7; })),
       "Entry",
       {": 7-bit PCM format not supported"}},
      {"a WAV of 64 bits",
       entryMusic,
       Bytes(WavWith([](auto& f) { f.bits = 64, f.align = 8; })),
       "Entry",
       {": 64-bit PCM format not supported"}},
      {"a WAV of block-align 0",
       entryMusic,
       Bytes(WavWith([](auto& f) { f.align = 0; })),
       "Entry",
       {": Invalid block alignment"}},
      {"a WAV of 0 channels",
       entryMusic,
       Bytes(WavWith([](auto& f) { f.channels = 0; })),
       "Entry",
       {": Invalid number of channels"}},
      {"a WAV of 255 channels",
       entryMusic,
       Bytes(WavWith([](auto& f) { f.channels = 255, f.align = 510; })),
       "Entry",
       {": Invalid source channels"}},
      {"a WAV of 16-bit floats",
       entryMusic,
       Bytes(WavWith([](auto& f) { f.encoding = 3; })),
       "Entry",
       {": 16-bit IEEE floating-point format not supported"}},
      {"a WAV with a short extensible header",
       entryMusic,
       Bytes(WavWith([](auto& f) { f.encoding = 0xFFFE, f.extraBytes = 10; })),
       "Entry",
       {": Extensible WAVE header too small"}},
      {"a WAV at 0 Hz",
       entryMusic,
       Bytes(WavWith([](auto& f) { f.rate = 0; })),
       "Entry",
       {": Invalid sample rate"}},
      {"a WAV at 2^32 - 1 Hz",
       entryMusic,
       Bytes(WavWith([](auto& f) { f.rate = 0xFFFFFFFFu; })),
       "Entry",
       {": Sample rate exceeds limit of 2147483647"}},
      // The same of the game's own Ogg Vorbis clips.
      {"an Ogg of 0 channels",
       entryMusic,
       Bytes(OggWith(11, 0)),
       "Entry",
       {": the Vorbis stream has no channels"}},
      {"an Ogg of 9 channels",
       entryMusic,
       Bytes(OggWith(11, 9)),
       "Entry",
       {": Invalid source channels"}},
      {"an Ogg at 0 Hz",
       entryMusic,
       Bytes([] {
         auto ogg = OggWith(12, 0);
         for (size_t i = 13; i < 16; ++i) ogg[27 + ogg[26] + i] = 0;
         testsounds::FixOggChecksum(ogg, 0);
         return ogg;
       }()),
       "Entry",
       {": the Vorbis stream has a sample rate of 0"}},
      {"an Ogg of a block size too small",
       entryMusic,
       Bytes(OggWith(28, 0x85)),
       "Entry",
       {": the Vorbis identification header is malformed"}},
      {"an Ogg page that fails its checksum",
       entryMusic,
       Bytes(OggWith(20, 0x55, true)),
       "Entry",
       {": an Ogg page fails its checksum"}},
  };
  for (const Case& c : cases) {
    const std::string assets = AssetsWith(c.file, c.make);
    const std::string data = FreshDir("bad_assets_data");
    const Result r = RunGame({"--headless", "--frames", "2", "--scene", c.scene, "--assets", assets,
                              "--data-dir", data, "--screenshot", data + "/shot.png"});
    EXPECT_EQ(r.status, 1) << c.what << "\n" << r.err;
    const std::string last = r.err.substr(r.err.rfind('\n', r.err.size() - 2) + 1);
    EXPECT_EQ(last.rfind("frostpeak: ", 0), 0u) << c.what << "\n" << r.err;
    EXPECT_NE(last.find(fs::path(c.file).filename().string()), std::string::npos) << c.what << "\n"
                                                                                  << last;
    for (const std::string& part : c.says)
      EXPECT_NE(last.find(part), std::string::npos) << c.what << "\n" << last;
    // The image library's own complaints are in that line, not printed before it.
    EXPECT_EQ(r.err.find("libpng"), std::string::npos) << c.what << "\n" << r.err;
  }
}

// What the readers let through, at the ends of their ranges or put together (an interface nested
// in a rectangle as wide as the reach, a camera that shows nothing or a point), is drawn without
// a fault: what comes out past any screen is drawn nowhere.
TEST(BadAssets, NumbersAtTheEndsOfTheirRangesAreDrawn) {
  auto camera = [](json size) {
    return Edited("scenes/Entry.json",
                  [size](json& j) { j["objects"][0]["components"][0]["orthographicSize"] = size; });
  };
  const Case cases[] = {
      {"a frame at the end of its ranges",
       "sprites/world.json",
       Edited("sprites/world.json",
              [](json& j) {
                j["pixelsPerUnit"] = 1;
                j["frames"]["Banana"] = {
                    {"x", 0}, {"y", 0}, {"w", 4096}, {"h", 4096}, {"pivot", {100, -100}}};
              }),
       "1",
       {}},
      {"an interface as wide as the reach",
       "scenes/Entry.json",
       Edited("scenes/Entry.json",
              [](json& j) {
                json& rect = j["objects"][5]["components"][1];
                rect["anchorMin"] = {-1e6, -1e6};
                rect["anchorMax"] = {1e6, 1e6};
                rect["sizeDelta"] = {1e6, 1e6};
              }),
       "Entry",
       {}},
      {"a camera that shows a point", "scenes/Entry.json", camera(1e-6), "Entry", {}},
      {"a camera that shows nothing", "scenes/Entry.json", camera(0), "Entry", {}},
      {"a camera as wide as the reach", "scenes/Entry.json", camera(1e6), "Entry", {}},
  };
  for (const Case& c : cases) {
    const std::string assets = AssetsWith(c.file, c.make);
    const std::string data = FreshDir("edge_assets_data");
    const Result r = RunGame({"--headless", "--frames", "3", "--scene", c.scene, "--assets", assets,
                              "--data-dir", data, "--screenshot", data + "/shot.png"});
    EXPECT_EQ(r.status, 0) << c.what << "\n" << r.err;
    EXPECT_TRUE(fs::exists(data + "/shot.png")) << c.what;
  }
}

}  // namespace
}  // namespace apptest
