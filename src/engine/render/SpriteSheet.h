#pragma once
// A sprite sheet: one image cut into named frames, plus animation clips that play frames in turn.
// Sheets are read from assets/sprites/<sheet>.json next to the image they describe.
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"

namespace engine::render {

class SpriteSheet;

struct SpriteFrame {
  const SpriteSheet* sheet = nullptr;
  std::string name;
  // Rectangle in the sheet image, in pixels; (x, y) is its top-left corner as images are stored.
  int x = 0, y = 0, w = 0, h = 0;
  // The point the sprite is placed by, as a fraction of the frame from its bottom-left corner.
  Vec2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100;

  // Size in world units at scale 1.
  Vec2 SizeInUnits() const { return {w / pixelsPerUnit, h / pixelsPerUnit}; }
  // "<sheet>/<frame>", the way scene files name it.
  std::string Reference() const;
  // Whether `reference` is Reference(), without making it.
  bool IsReference(const std::string& reference) const;
};

struct AnimationClip {
  std::string name;
  std::vector<const SpriteFrame*> frames;
  float fps = 8;
  bool loop = true;

  // Length of one pass through the frames, in seconds.
  float Duration() const;
  // The frame shown `seconds` after the clip started: wraps when looping, else holds the last one.
  const SpriteFrame* FrameAt(float seconds) const;
};

// The bounds of a sheet's numbers, checked where they are read: the frames lie in the largest
// image the game decodes, and nothing put together from them overflows in drawing.
inline constexpr int kMaxImageSide = 4096;      // pixels, across and down
inline constexpr double kMaxPivot = 100;        // frames from the frame's corner, either way
inline constexpr double kMinPixelsPerUnit = 1;  // the image's pixels in a world unit
inline constexpr double kMaxPixelsPerUnit = 10000;
inline constexpr double kMaxFps = 1000;  // a clip's frames a second

class SpriteSheet {
 public:
  // Reads a sheet description; the image path is resolved against `imageDir`. A fault throws
  // std::runtime_error in one line naming `file` (or, without one, the sheet), the frame or clip
  // and the field.
  static std::unique_ptr<SpriteSheet> Parse(const std::string& name, const std::string& jsonText,
                                            const std::string& imageDir,
                                            const std::string& file = "");
  static std::unique_ptr<SpriteSheet> Load(const std::string& name, const std::string& jsonPath);

  SpriteSheet(const SpriteSheet&) = delete;  // frames and clips point into the sheet
  SpriteSheet& operator=(const SpriteSheet&) = delete;

  const std::string& Name() const { return name_; }
  const std::string& ImagePath() const { return imagePath_; }
  float PixelsPerUnit() const { return pixelsPerUnit_; }
  // Bitmap fonts only: the height of a line of text, and extra pixels between glyphs.
  int LineHeight() const { return lineHeight_; }
  int LetterSpacing() const { return letterSpacing_; }

  const SpriteFrame* FindFrame(const std::string& frame) const;
  // A bitmap font's glyph for a code point: the frame named "g" and its number, found without
  // making that name (text is laid out anew in every frame it is drawn).
  const SpriteFrame* FindGlyph(char32_t code) const;
  const AnimationClip* FindClip(const std::string& clip) const;
  const std::map<std::string, SpriteFrame>& Frames() const { return frames_; }
  const std::map<std::string, AnimationClip>& Clips() const { return clips_; }

 private:
  SpriteSheet() = default;

  std::string name_;
  std::string imagePath_;
  float pixelsPerUnit_ = 100;
  int lineHeight_ = 0;
  int letterSpacing_ = 0;
  std::map<std::string, SpriteFrame> frames_;
  std::map<std::string, AnimationClip> clips_;
  std::unordered_map<char32_t, const SpriteFrame*> glyphs_;
};

}  // namespace engine::render
