#pragma once
// A sheet's image as the game takes one: a regular file of at most kMaxImageFileBytes, holding a
// PNG whose header says at most kMaxImageSide pixels across and down. The header is checked
// before anything is decoded (a file of a few bytes may claim 40000 x 40000 pixels, 6 GB once
// decoded). What the PNG library says of a bad file goes into the one message, not before it.
#include <SDL.h>

#include <string>

namespace engine::sdl {

// The decoded image (free it with SDL_FreeSurface), or null with why set.
SDL_Surface* LoadImageFile(const std::string& path, std::string* why);

}  // namespace engine::sdl
