# The web build's libraries: built by tools/web/build-libs from Debian's sources into a prefix
# outside the tree, named by FROSTPEAK_WEB_LIBS.
set(FROSTPEAK_WEB_LIBS "$ENV{FROSTPEAK_WEB_LIBS}" CACHE PATH "Prefix of the web build's libraries")
if(NOT EXISTS "${FROSTPEAK_WEB_LIBS}/.complete")
  message(FATAL_ERROR "No web libraries at \"${FROSTPEAK_WEB_LIBS}\": build with tools/web/build")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${FROSTPEAK_WEB_LIBS}")
list(APPEND CMAKE_PREFIX_PATH "${FROSTPEAK_WEB_LIBS}")

# C++ exceptions are the game's way of reporting a broken scene: on, at compiling and at linking,
# as WebAssembly's own (browsers from 2021 on: Chrome 95, Safari 15.2, Firefox 100; node 17). Done
# in JavaScript instead, every call that may throw from a function with something to undo went out
# to the page and back: a sixth of a frame's time at play.
# Emscripten's own SDL (version 1, on by default in 3.1.6) is off: its headers would come first.
add_compile_options(-fwasm-exceptions -sUSE_SDL=0)
add_link_options(-fwasm-exceptions -sUSE_SDL=0)
# libc++ 13 has coroutines only in <experimental/coroutine>, which clang 14 warns of.
add_compile_options(-Wno-deprecated-experimental-coroutine)

target_include_directories(fp_sdl2 INTERFACE "${FROSTPEAK_WEB_LIBS}/include/SDL2")
target_link_libraries(fp_sdl2 INTERFACE
  "${FROSTPEAK_WEB_LIBS}/lib/libSDL2_mixer.a" "${FROSTPEAK_WEB_LIBS}/lib/libSDL2_image.a"
  "${FROSTPEAK_WEB_LIBS}/lib/libSDL2.a")
