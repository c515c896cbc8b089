#include "app/NoticeDraw.h"

#include "engine/render/ScreenLayout.h"

namespace app {

void DrawNotice(const std::string& text, const engine::Display& display,
                engine::render::DrawList& frame) {
  if (text.empty()) return;
  using engine::render::UiDraw;
  using engine::render::UiKind;
  // On the world's view, as the interface is, and at its foot between the touch buttons: clear of
  // the HUD's labels, the menu's line of progress and the tally's rows and panel. The font's
  // letters are three quarters of their size wide.
  constexpr float kHeight = 70, kAboveBottom = 6, kLetters = 40, kMargin = 40;
  const float width = 0.75f * kLetters * static_cast<float>(text.size()) + 2 * kMargin;
  const engine::Rect world =
      engine::render::WorldOnCanvas(display.outputSize, display.CanvasSize());
  const engine::Rect band{world.x + (world.w - width) / 2, world.y + kAboveBottom, width, kHeight};
  UiDraw back;
  back.rect = band;
  back.kind = UiKind::Solid;
  back.color = {0.06f, 0.08f, 0.16f, 0.85f};
  frame.ui.push_back(back);
  UiDraw words;
  words.rect = {band.x, band.y + (kHeight - kLetters) / 2, band.w, kLetters};
  words.kind = UiKind::Text;
  words.text = text;
  words.fontSize = kLetters;
  words.color = {1, 0.85f, 0.3f, 1};
  words.alignment = engine::render::TextAlignment::Center;
  frame.ui.push_back(words);
}

}  // namespace app
