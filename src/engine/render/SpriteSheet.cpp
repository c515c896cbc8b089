#include "engine/render/SpriteSheet.h"

#include <cmath>
#include <filesystem>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/platform/Files.h"

namespace engine::render {

std::string SpriteFrame::Reference() const {
  return (sheet ? sheet->Name() : std::string()) + "/" + name;
}

bool SpriteFrame::IsReference(const std::string& reference) const {
  const std::string empty;
  const std::string& sheetName = sheet ? sheet->Name() : empty;
  // The size test comes first so that the indexing and both compares stay in range; "items/Carrot"
  // passes it with 5 + 1 + 6 = 12.
  return reference.size() == sheetName.size() + 1 + name.size() &&
         reference.compare(0, sheetName.size(), sheetName) == 0 &&
         reference[sheetName.size()] == '/' &&
         reference.compare(sheetName.size() + 1, name.size(), name) == 0;
}

float AnimationClip::Duration() const {
  // A clip without a positive rate stands still, so its length counts as 0 and the division is
  // avoided.
  if (fps <= 0) return 0;
  return static_cast<float>(frames.size()) / fps;
}

const SpriteFrame* AnimationClip::FrameAt(float seconds) const {
  if (frames.empty()) return nullptr;
  if (fps <= 0 || seconds <= 0) return frames.front();
  const auto count = static_cast<long long>(frames.size());
  auto index = static_cast<long long>(std::floor(seconds * fps));
  // With 4 frames at 8 fps, 0.6 seconds gives floor(4.8) = 4: a looping clip shows frame 0, any
  // other holds frame 3.
  index = loop ? index % count : std::min(index, count - 1);
  return frames[static_cast<size_t>(index)];
}

namespace {

using nlohmann::json;

// Reads a sheet's numbers, each checked where it is read: a fault is one line naming the file (or
// the sheet), the frame or clip, and the field.
class SheetReader {
 public:
  explicit SheetReader(std::string where) : where_(std::move(where)) {}

  [[noreturn]] void Fail(const std::string& object, const std::string& field,
                         const std::string& problem) const {
    std::string line = where_;
    if (!object.empty()) line += ": " + object;
    if (!field.empty()) line += ": field " + field;
    throw std::runtime_error(line + ": " + problem);
  }

  // An integer field within [lo, hi]; compared before any conversion, so nothing wraps into range.
  int Int(const json& obj, const char* field, int lo, int hi, const std::string& object,
          std::optional<int> fallback = std::nullopt) const {
    const auto it = obj.find(field);
    if (it == obj.end()) {
      if (!fallback) Fail(object, field, "missing");
      return *fallback;
    }
    if (!it->is_number_integer())
      Fail(object, field, "expected a whole number, found " + Dump(*it));
    // The JSON library keeps 0 and up as unsigned: both ends are compared either way.
    const bool inRange = it->is_number_unsigned()
                             ? it->get<uint64_t>() <= static_cast<uint64_t>(hi) &&
                                   (lo <= 0 || it->get<uint64_t>() >= static_cast<uint64_t>(lo))
                             : it->get<int64_t>() >= lo && it->get<int64_t>() <= hi;
    if (!inRange) Fail(object, field, Outside(*it, lo, hi));
    return static_cast<int>(it->get<int64_t>());
  }

  float Number(const json& j, const std::string& field, double lo, double hi,
               const std::string& object) const {
    if (!j.is_number()) Fail(object, field, "expected a number, found " + Dump(j));
    const double d = j.get<double>();
    if (!(d >= lo && d <= hi)) Fail(object, field, Outside(j, lo, hi));
    return static_cast<float>(d);
  }

  float Number(const json& obj, const char* field, double lo, double hi, const std::string& object,
               float fallback) const {
    const auto it = obj.find(field);
    return it == obj.end() ? fallback : Number(*it, field, lo, hi, object);
  }

 private:
  static std::string Dump(const json& j) {
    std::string text = j.dump();
    return text.size() > 40 ? text.substr(0, 40) + "..." : text;
  }
  static std::string Outside(const json& j, double lo, double hi) {
    auto number = [](double d) {
      std::ostringstream out;
      out << d;
      return out.str();
    };
    return Dump(j) + " is outside " + number(lo) + " to " + number(hi);
  }

  std::string where_;
};

}  // namespace

std::unique_ptr<SpriteSheet> SpriteSheet::Parse(const std::string& name,
                                                const std::string& jsonText,
                                                const std::string& imageDir,
                                                const std::string& file) {
  const SheetReader read(file.empty() ? "sprite sheet '" + name + "'" : file);
  json doc;
  try {
    doc = json::parse(jsonText);
  } catch (const json::exception& e) {
    read.Fail("", "", std::string("not valid JSON: ") + e.what());
  }
  if (!doc.is_object()) read.Fail("", "", "the description is not a JSON object");

  std::unique_ptr<SpriteSheet> sheet(new SpriteSheet());
  sheet->name_ = name;
  std::string image = name + ".png";
  if (const auto it = doc.find("image"); it != doc.end()) {
    if (!it->is_string()) read.Fail("", "image", "expected a file name");
    image = it->get<std::string>();
  }
  sheet->imagePath_ = (std::filesystem::path(imageDir) / image).string();
  sheet->pixelsPerUnit_ =
      read.Number(doc, "pixelsPerUnit", kMinPixelsPerUnit, kMaxPixelsPerUnit, "", 100.0f);
  sheet->lineHeight_ = read.Int(doc, "lineHeight", 0, kMaxImageSide, "", 0);
  sheet->letterSpacing_ = read.Int(doc, "letterSpacing", -kMaxImageSide, kMaxImageSide, "", 0);

  if (const auto frames = doc.find("frames"); frames != doc.end()) {
    if (!frames->is_object()) read.Fail("", "frames", "expected an object of frames");
    for (const auto& [frameName, f] : frames->items()) {
      const std::string object = "frame \"" + frameName + "\"";
      if (!f.is_object()) read.Fail(object, "", "expected an object");
      SpriteFrame frame;
      frame.sheet = sheet.get();
      frame.name = frameName;
      // Within the largest image the game decodes.
      frame.x = read.Int(f, "x", 0, kMaxImageSide - 1, object);
      frame.y = read.Int(f, "y", 0, kMaxImageSide - 1, object);
      frame.w = read.Int(f, "w", 1, kMaxImageSide - frame.x, object);
      frame.h = read.Int(f, "h", 1, kMaxImageSide - frame.y, object);
      if (const auto p = f.find("pivot"); p != f.end()) {
        if (!p->is_array() || p->size() != 2) read.Fail(object, "pivot", "expected [x, y]");
        frame.pivot = {read.Number((*p)[0], "pivot", -kMaxPivot, kMaxPivot, object),
                       read.Number((*p)[1], "pivot", -kMaxPivot, kMaxPivot, object)};
      }
      frame.pixelsPerUnit = sheet->pixelsPerUnit_;
      sheet->frames_.emplace(frameName, frame);
    }
    // A font's glyphs by their code point, from their names ("g65": 'A').
    for (const auto& [frameName, frame] : sheet->frames_) {
      const bool number = frameName.size() >= 2 && frameName.size() <= 8 && frameName[0] == 'g' &&
                          frameName.find_first_not_of("0123456789", 1) == std::string::npos &&
                          (frameName[1] != '0' || frameName.size() == 2);
      if (!number) continue;
      sheet->glyphs_.emplace(static_cast<char32_t>(std::stoul(frameName.substr(1))), &frame);
    }
  }

  if (const auto clips = doc.find("animations"); clips != doc.end()) {
    if (!clips->is_object()) read.Fail("", "animations", "expected an object of clips");
    for (const auto& [clipName, c] : clips->items()) {
      const std::string object = "clip \"" + clipName + "\"";
      if (!c.is_object()) read.Fail(object, "", "expected an object");
      AnimationClip clip;
      clip.name = clipName;
      clip.fps = read.Number(c, "fps", 0, kMaxFps, object, 8.0f);
      if (const auto loop = c.find("loop"); loop != c.end()) {
        if (!loop->is_boolean()) read.Fail(object, "loop", "expected true or false");
        clip.loop = loop->get<bool>();
      }
      const auto frames = c.find("frames");
      if (frames == c.end() || !frames->is_array())
        read.Fail(object, "frames", "expected a list of frame names");
      for (const auto& frameName : *frames) {
        if (!frameName.is_string()) read.Fail(object, "frames", "expected a list of frame names");
        const auto* frame = sheet->FindFrame(frameName.get<std::string>());
        if (!frame)
          read.Fail(object, "frames", "unknown frame '" + frameName.get<std::string>() + "'");
        clip.frames.push_back(frame);
      }
      sheet->clips_.emplace(clipName, std::move(clip));
    }
  }
  return sheet;
}

std::unique_ptr<SpriteSheet> SpriteSheet::Load(const std::string& name,
                                               const std::string& jsonPath) {
  std::string why;
  const std::optional<std::string> text = ReadWholeText(jsonPath, kMaxTextFileBytes, &why);
  if (!text) throw std::runtime_error(jsonPath + ": cannot read the sprite sheet: " + why);
  return Parse(name, *text, std::filesystem::path(jsonPath).parent_path().string(), jsonPath);
}

const SpriteFrame* SpriteSheet::FindFrame(const std::string& frame) const {
  auto it = frames_.find(frame);
  return it == frames_.end() ? nullptr : &it->second;
}

const SpriteFrame* SpriteSheet::FindGlyph(char32_t code) const {
  auto it = glyphs_.find(code);
  return it == glyphs_.end() ? nullptr : it->second;
}

const AnimationClip* SpriteSheet::FindClip(const std::string& clip) const {
  auto it = clips_.find(clip);
  return it == clips_.end() ? nullptr : &it->second;
}

}  // namespace engine::render
