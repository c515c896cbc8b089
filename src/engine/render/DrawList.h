#pragma once
// What the game hands to the screen each frame: the camera, the world's sprites and the interface
// drawn over them. Plain data; the screen decides how it becomes pixels.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine::render {

struct SpriteFrame;

struct CameraView {
  Vec2 center{};
  float orthoSize = 1;  // half the height of the view, in world units
  friend bool operator==(const CameraView&, const CameraView&) = default;
};

struct SpriteDraw {
  const SpriteFrame* frame = nullptr;
  Vec2 position{};                    // world position of the frame's pivot
  Vec2 scale{1, 1};                   // negative x mirrors, negative y flips
  float rotationDegrees = 0;          // counter-clockwise
  Color tint{};                       // channels are clamped to 0..1 when drawn
  int sortingOrder = 0;               // higher draws later (on top); ties keep list order
  const SpriteFrame* mask = nullptr;  // when set, the sprite shows only where the mask is opaque
  Vec2 maskPosition{};
  Vec2 maskScale{1, 1};
  friend bool operator==(const SpriteDraw&, const SpriteDraw&) = default;
};

enum class UiKind { Image, Text, Solid };
enum class TextAlignment { Left, Center, Right };

struct UiDraw {
  // In units of the interface canvas (scaled with the world: at least 1920 x 1080, the output's
  // shape; Display.h), origin bottom-left, y up.
  Rect rect{};
  UiKind kind = UiKind::Solid;
  const SpriteFrame* image = nullptr;  // Image: stretched over the rectangle
  Color color{};                       // tint of images and text, fill of solids
  std::string text{};                  // Text: lines separated by '\n'
  float fontSize = 40;                 // canvas units per line
  TextAlignment alignment = TextAlignment::Left;
  friend bool operator==(const UiDraw&, const UiDraw&) = default;
};

struct DrawList {
  CameraView camera;
  Color clear{0, 0, 0, 1};     // the sky: its colour, or with bands its colour at the bottom
  Color clearTop{0, 0, 0, 1};  // with bands, the sky's colour at the top (SkyRows.h)
  int skyBands = 0;            // 0: a plain sky
  std::vector<SpriteDraw> sprites;
  std::vector<UiDraw> ui;  // drawn in order, over the world
  // Same pictures in the same places: drawn, they give the same pixels.
  friend bool operator==(const DrawList&, const DrawList&) = default;
};

}  // namespace engine::render
