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
  // Drawn one font pixel around every glyph, under it, so the text reads over light and dark
  // ground alike; fully transparent (the default): none.
  Color outline{0, 0, 0, 0};

  void Fields(FieldVisitor& v) override {
    v("text", text);
    v("fontSize", fontSize);
    v("color", color);
    v.Enum("alignment", alignment, {"Left", "Center", "Right"});
    v("enabled", enabled);
    v("outline", outline);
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
// Image on the same object) shows `pressedSprite` while a finger holds it. A key that presses it
// (its own `keys`, or Enter while it has the focus of its FocusGroup) taps it: the same press,
// release and click that a finger makes.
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
  // Keys that tap it while it is shown ("Escape", "P", ... as the recorded input names them); of
  // several shown buttons with the same key the one drawn last, on top, takes it.
  std::vector<std::string> keys;
  // Played on each click, through the listener's volume (the sound switch).
  AudioClipRef clickClip;
  // State (dumped): how many fingers hold it.
  int32_t held = 0;
  // The area a finger finds it in, where that must be larger than its picture (a fingertip is
  // some 48 CSS px on a phone): at least this size in canvas units in each direction (0: the
  // rectangle's own), around the rectangle's centre moved by `touchShift`, so neighbours' areas
  // can be laid edge to edge without moving the pictures.
  Vec2 touchSize{0, 0};
  Vec2 touchShift{0, 0};

  void Fields(FieldVisitor& v) override {
    v("onPress", onPress);
    v("onRelease", onRelease);
    v("onClick", onClick);
    v("normalSprite", normalSprite);
    v("pressedSprite", pressedSprite);
    v("picture", picture);
    v("interactable", interactable);
    v("keys", keys);
    v("clickClip", clickClip);
    v("held", held);
    v("touchSize", touchSize);
    v("touchShift", touchShift);
  }
};

// The buttons of a panel that the arrow keys (and a gamepad's d-pad or stick) move a focus
// between and Enter (Space, a gamepad's A) presses, for play without a pointer. Of the groups
// shown, the one drawn last (on top) has the keys. The focus starts on the first button each time
// the group is shown, and the arrows move it to the nearest shown button that way on the canvas.
// The `highlight` object, drawn by the scene's own images, is laid over the focused button.
class FocusGroup : public Component {
  FP_KIND(FocusGroup)
 public:
  std::vector<ObjectHandle> buttons;  // each with a Button; the first is focused first
  // Run on Escape (the back key) while the group has the keys; none: Escape goes on to the
  // buttons' own keys.
  std::vector<std::string> onBack;
  ObjectHandle highlight;      // placed over the focused button, shown only while it has keys
  float highlightMargin = 12;  // canvas units the highlight stands out past the button's sides
  int32_t focused = 0;         // state (dumped): the index in `buttons` of the focused one

  void Fields(FieldVisitor& v) override {
    v("buttons", buttons);
    v("onBack", onBack);
    v("highlight", highlight);
    v("highlightMargin", highlightMargin);
    v("focused", focused);
  }
};

}  // namespace engine::ui
