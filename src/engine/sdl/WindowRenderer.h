#pragma once
// Which of SDL's renderers a window gets.
#include <SDL.h>

namespace engine::sdl {

// Whether OpenGL in this window could only draw on the processor: an X display that offers no
// direct rendering (no DRI2 or DRI3, nor the NVIDIA driver's own) leaves Mesa to draw every frame
// in software and copy it to the server, as a virtual display (Xvfb, VNC) or a remote one does.
// SDL's own software renderer then draws the same frames into shared memory without loading Mesa
// and its shader compiler, which costs the start-up some 75 ms. False for every other kind of
// video (Wayland, the web's canvas, a phone) and where a renderer was chosen outside
// (SDL_RENDER_DRIVER).
bool OnlySoftwareOpenGl(SDL_Window* window);

// Makes the renderer for the window: the software one (drawing into the window's own pixels)
// where OpenGL would be software anyway, else a hardware one with vsync where the system offers
// one, falling back to software. Null, with SDL's error set, when none can be made.
SDL_Renderer* MakeWindowRenderer(SDL_Window* window);

}  // namespace engine::sdl
