#include "engine/sdl/ImageFile.h"

#include <SDL_image.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "engine/platform/Files.h"
#include "engine/render/SpriteSheet.h"

namespace engine::sdl {
namespace {

uint32_t Be32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// The PNG library of the desktop's SDL_image prints its complaints to standard error on its own,
// a line before ours; while it decodes, standard error goes into a pipe, and what came is handed
// back for the message. (The browser's decoder prints nothing.)
class LibraryLines {
 public:
  LibraryLines() {
#ifndef __EMSCRIPTEN__
    if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) return;
    saved_ = ::dup(STDERR_FILENO);
    if (saved_ < 0 || ::dup2(pipe_[1], STDERR_FILENO) < 0) Restore();
#endif
  }
  ~LibraryLines() {
    Restore();
    if (pipe_[0] >= 0) ::close(pipe_[0]);
  }
  LibraryLines(const LibraryLines&) = delete;
  LibraryLines& operator=(const LibraryLines&) = delete;

  // What was written meanwhile, its lines joined by "; " without the library's "libpng error: ".
  std::string Take() {
    Restore();
    std::string text;
    char chunk[512];
    ssize_t n;
    while (pipe_[0] >= 0 && (n = ::read(pipe_[0], chunk, sizeof chunk)) > 0) text.append(chunk, n);
    std::string lines;
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(start, end - start);
      for (const char* prefix : {"libpng error: ", "libpng warning: "})
        if (line.rfind(prefix, 0) == 0) line = line.substr(std::strlen(prefix));
      if (!line.empty()) lines += (lines.empty() ? "" : "; ") + line;
      start = end + 1;
    }
    return lines;
  }

 private:
  void Restore() {
    if (saved_ >= 0) {
      ::dup2(saved_, STDERR_FILENO);
      ::close(saved_);
      saved_ = -1;
    }
    if (pipe_[1] >= 0) {
      ::close(pipe_[1]);
      pipe_[1] = -1;
    }
  }

  int pipe_[2] = {-1, -1};
  int saved_ = -1;
};

}  // namespace

SDL_Surface* LoadImageFile(const std::string& path, std::string* why) {
  const std::optional<std::vector<uint8_t>> bytes = ReadWholeFile(path, kMaxImageFileBytes, why);
  if (!bytes) return nullptr;
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (bytes->size() < 24 || std::memcmp(bytes->data(), kSignature, 8) != 0 ||
      std::memcmp(bytes->data() + 12, "IHDR", 4) != 0) {
    *why = "not a PNG image";
    return nullptr;
  }
  const uint32_t width = Be32(bytes->data() + 16), height = Be32(bytes->data() + 20);
  const auto most = static_cast<uint32_t>(render::kMaxImageSide);
  if (width == 0 || height == 0 || width > most || height > most) {
    *why = "the image is " + std::to_string(width) + " x " + std::to_string(height) +
           " pixels; the game takes at most " + std::to_string(most) + " x " + std::to_string(most);
    return nullptr;
  }
  LibraryLines library;
  SDL_RWops* in = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
  SDL_Surface* image = IMG_LoadPNG_RW(in);  // which leaves its source open
  SDL_RWclose(in);
  const std::string said = library.Take();
  if (!image) {
    *why = IMG_GetError();
    if (!said.empty()) *why += " (" + said + ")";
  }
  return image;
}

}  // namespace engine::sdl
