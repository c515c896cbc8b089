#pragma once
// Starts SDL's video and events for a window run; false, with SDL's error set, when they will not
// start.
namespace engine::sdl {

// On X, the input method SDL opens reads the locale's whole table of compose sequences (half a
// megabyte of text under a UTF-8 locale: a tenth of the start-up's time, on every desktop). The
// game reads keys, never composed text, so SDL starts with an empty table unless the player named
// one (XCOMPOSEFILE). The name is taken away again once SDL has started, so that a web page the
// game opens composes as ever. (The game's only other thread then, the ad service's worker, is
// waiting for its first job and reads no environment.)
bool StartVideo();

}  // namespace engine::sdl
