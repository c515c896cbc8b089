#pragma once
// The interface's visible parts: a canvas (the root of a HUD), text labels, images and buttons.
// Each sits on an object with a RectTransform.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace engine::ui {

// The root of an interface tree, drawn over the world.
class Canvas : public Component {
  FP_KIND(Canvas)
 public:
  int32_t sortingOrder = 0;
  void Fields(FieldVisitor& v) override { v("sortingOrder", sortingOrder); }
};

class TextLabel : public Component {
  FP_KIND(TextLabel)
 public:
  enum class Align { Left, Center, Right };
  std::string text;
  float fontSize = 48;  // line height in canvas units
  Color color;
  Align alignment = Align::Center;
  bool enabled = true;

  void Fields(FieldVisitor& v) override {
    v("text", text);
    v("fontSize", fontSize);
    v("color", color);
    v.Enum("alignment", alignment, {"Left", "Center", "Right"});
    v("enabled", enabled);
  }
};

class Image : public Component {
  FP_KIND(Image)
 public:
  SpriteRef sprite;  // none: a solid rectangle of `color`
  Color color;
  bool enabled = true;

  void Fields(FieldVisitor& v) override {
    v("sprite", sprite);
    v("color", color);
    v("enabled", enabled);
  }
  std::string SpriteName() const;
};

// A touch or click target. Its events name operations of behaviours in the scene as
// "<object path>:<Kind>.<Operation>", e.g. "HUD:CanvasManager.DirLeft". The button's image (an
// Image on the same object) shows `pressedSprite` while a finger holds it.
class Button : public Component {
  FP_KIND(Button)
 public:
  std::vector<std::string> onPress;    // a finger went down on it
  std::vector<std::string> onRelease;  // that finger lifted, or slid off it
  std::vector<std::string> onClick;    // that finger lifted while still on it
  SpriteRef normalSprite;
  SpriteRef pressedSprite;
  // The child whose Image shows the pressed picture (a large touch area with a small picture);
  // empty: the Image on the button's own object.
  ObjectHandle picture;
  bool interactable = true;
  // State (dumped): how many fingers hold it.
  int32_t held = 0;

  void Fields(FieldVisitor& v) override {
    v("onPress", onPress);
    v("onRelease", onRelease);
    v("onClick", onClick);
    v("normalSprite", normalSprite);
    v("pressedSprite", pressedSprite);
    v("picture", picture);
    v("interactable", interactable);
    v("held", held);
  }
};

}  // namespace engine::ui
