#include "engine/sdl/VideoStart.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace engine::sdl {
namespace {

// The empty table of compose sequences is SDL's alone: a player's own table is kept, and a program
// the game starts afterwards (the web page opener's browser) finds the variable as it was.
TEST(VideoStart, LeavesTheComposeTableVariableAsItWas) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  const char* before = std::getenv("XCOMPOSEFILE");
  const std::optional<std::string> kept =
      before ? std::optional<std::string>(before) : std::nullopt;
  for (const char* players : {static_cast<const char*>(nullptr), "/home/someone/.XCompose"}) {
    if (players)
      setenv("XCOMPOSEFILE", players, 1);
    else
      unsetenv("XCOMPOSEFILE");
    ASSERT_TRUE(StartVideo()) << SDL_GetError();
    SDL_Quit();
    const char* after = std::getenv("XCOMPOSEFILE");
    if (players) {
      ASSERT_NE(after, nullptr);
      EXPECT_STREQ(after, players);
    } else {
      EXPECT_EQ(after, nullptr) << after;
    }
  }
  if (kept)
    setenv("XCOMPOSEFILE", kept->c_str(), 1);
  else
    unsetenv("XCOMPOSEFILE");
}

}  // namespace
}  // namespace engine::sdl
