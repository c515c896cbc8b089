#include "engine/render/SpriteSheet.h"

#include <cmath>
#include <filesystem>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/platform/Files.h"

namespace engine::render {

std::string SpriteFrame::Reference() const {
  return (sheet ? sheet->Name() : std::string()) + "/" + name;
}

bool SpriteFrame::IsReference(const std::string& reference) const {
  const std::string empty;
  const std::string& sheetName = sheet ? sheet->Name() : empty;
  return reference.size() == sheetName.size() + 1 + name.size() &&
         reference.compare(0, sheetName.size(), sheetName) == 0 &&
         reference[sheetName.size()] == '/' &&
         reference.compare(sheetName.size() + 1, name.size(), name) == 0;
}

float AnimationClip::Duration() const {
  if (fps <= 0) return 0;
  return static_cast<float>(frames.size()) / fps;
}

const SpriteFrame* AnimationClip::FrameAt(float seconds) const {
  if (frames.empty()) return nullptr;
  if (fps <= 0 || seconds <= 0) return frames.front();
  const auto count = static_cast<long long>(frames.size());
  auto index = static_cast<long long>(std::floor(seconds * fps));
  index = loop ? index % count : std::min(index, count - 1);
  return frames[static_cast<size_t>(index)];
}

namespace {

[[noreturn]] void Fail(const std::string& sheet, const std::string& what) {
  throw std::runtime_error("sprite sheet '" + sheet + "': " + what);
}

}  // namespace

std::unique_ptr<SpriteSheet> SpriteSheet::Parse(const std::string& name,
                                                const std::string& jsonText,
                                                const std::string& imageDir) {
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(jsonText);
  } catch (const nlohmann::json::exception& e) {
    Fail(name, std::string("not valid JSON: ") + e.what());
  }
  if (!doc.is_object()) Fail(name, "the description is not a JSON object");

  std::unique_ptr<SpriteSheet> sheet(new SpriteSheet());
  sheet->name_ = name;
  try {
    const std::string image = doc.value("image", name + ".png");
    sheet->imagePath_ = (std::filesystem::path(imageDir) / image).string();
    sheet->pixelsPerUnit_ = doc.value("pixelsPerUnit", 100.0f);
    sheet->lineHeight_ = doc.value("lineHeight", 0);
    sheet->letterSpacing_ = doc.value("letterSpacing", 0);
    if (sheet->pixelsPerUnit_ <= 0) Fail(name, "pixelsPerUnit must be positive");

    if (doc.contains("frames")) {
      for (const auto& [frameName, f] : doc.at("frames").items()) {
        SpriteFrame frame;
        frame.sheet = sheet.get();
        frame.name = frameName;
        frame.x = f.at("x").get<int>();
        frame.y = f.at("y").get<int>();
        frame.w = f.at("w").get<int>();
        frame.h = f.at("h").get<int>();
        if (frame.w <= 0 || frame.h <= 0) Fail(name, "frame '" + frameName + "' has no area");
        if (f.contains("pivot")) {
          const auto& p = f.at("pivot");
          frame.pivot = {p.at(0).get<float>(), p.at(1).get<float>()};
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

    if (doc.contains("animations")) {
      for (const auto& [clipName, c] : doc.at("animations").items()) {
        AnimationClip clip;
        clip.name = clipName;
        clip.fps = c.value("fps", 8.0f);
        clip.loop = c.value("loop", true);
        for (const auto& frameName : c.at("frames")) {
          const auto* frame = sheet->FindFrame(frameName.get<std::string>());
          if (!frame) {
            Fail(name, "clip '" + clipName + "' uses unknown frame '" +
                           frameName.get<std::string>() + "'");
          }
          clip.frames.push_back(frame);
        }
        sheet->clips_.emplace(clipName, std::move(clip));
      }
    }
  } catch (const nlohmann::json::exception& e) {
    Fail(name, std::string("bad description: ") + e.what());
  }
  return sheet;
}

std::unique_ptr<SpriteSheet> SpriteSheet::Load(const std::string& name,
                                               const std::string& jsonPath) {
  std::string why;
  const std::optional<std::string> text = ReadWholeText(jsonPath, kMaxTextFileBytes, &why);
  if (!text) Fail(name, "cannot read " + jsonPath + ": " + why);
  return Parse(name, *text, std::filesystem::path(jsonPath).parent_path().string());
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
