// A sprite sheet's description, read as the game reads one and, when it is taken, drawn: every
// frame as a sprite (scaled, turned, mirrored, one cut by another as a mask), as an interface
// image, and as the font of a line of text, onto a small image in software. Refused with one line,
// or drawn; nothing else may happen: no crash, no sanitizer report, no exception of another kind.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "FuzzFiles.h"
#include "engine/render/DrawList.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteSheet.h"
#include "engine/sdl/SdlSurfaceScreen.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace engine;
  using namespace engine::render;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::unique_ptr<SpriteSheet> parsed;
  try {
    // Named as the font, so the line of text below is drawn with it; its image is a shipped one
    // unless the description names another.
    parsed = SpriteSheet::Parse("font", text, fuzz::Assets() + "/sprites");
  } catch (const std::runtime_error&) {
    return 0;
  }
  SpriteLibrary sprites(fuzz::Assets());
  const SpriteSheet& sheet = sprites.Add(std::move(parsed));
  DrawList list;
  list.camera = {{0, 0}, 1};
  const SpriteFrame* previous = nullptr;
  int n = 0;
  for (const auto& [name, frame] : sheet.Frames()) {
    if (++n > 16) break;
    SpriteDraw sprite;
    sprite.frame = &frame;
    sprite.position = {0.1f * n - 0.8f, 0.05f * n - 0.4f};
    sprite.scale = {n % 2 ? -1.5f : 1.0f, n % 3 ? 1.0f : -2.0f};
    sprite.rotationDegrees = 30.0f * static_cast<float>(n % 4);
    sprite.tint = {1, 1, 1, 1};
    sprite.mask = n % 5 == 0 ? previous : nullptr;
    sprite.maskPosition = sprite.position;
    list.sprites.push_back(sprite);
    UiDraw image;
    image.kind = UiKind::Image;
    image.image = &frame;
    image.rect = {40.0f * n, 30.0f * n, 120, 90};
    image.color = {1, 1, 1, 1};
    list.ui.push_back(image);
    previous = &frame;
  }
  UiDraw line;
  line.kind = UiKind::Text;
  line.text = "MOUNTAIN 01\nSCORE 3120";
  line.rect = {100, 500, 800, 200};
  line.fontSize = 64;
  line.color = {1, 1, 1, 1};
  list.ui.push_back(line);
  try {
    sdl::SdlSurfaceScreen screen(sprites, 320, 180);
    screen.Present(list);
  } catch (const std::runtime_error&) {
    // An image that cannot be read: a line, and the end.
  }
  return 0;
}
