#include "app/WebPage.h"

#include <SDL.h>

#if defined(__linux__) && !defined(__ANDROID__)
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

extern char** environ;
#endif

namespace app {

namespace {

PageOutcome Known(std::string why) {
  return [why = std::move(why)]() -> std::optional<std::string> { return why; };
}

}  // namespace

#if defined(__linux__) && !defined(__ANDROID__)

PageOutcome OpenWebPage(const std::string& url, std::chrono::steady_clock::duration grace) {
  // Its output goes nowhere: the one line the game logs says what came of it. The address is
  // one argument of the program, never seen by a shell.
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
  std::string program = "xdg-open";
  std::string address = url;
  char* argv[] = {program.data(), address.data(), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, "xdg-open", &files, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&files);
  if (spawned != 0) return Known(std::string("cannot run xdg-open: ") + std::strerror(spawned));
  // Watched until it ends, so that it is reaped however long its browser stays.
  const auto until = std::chrono::steady_clock::now() + grace;
  return [pid, until]() -> std::optional<std::string> {
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == 0) return std::nullopt;
    if (done != pid || std::chrono::steady_clock::now() >= until) return std::string();
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return std::string();
    if (WIFEXITED(status))
      return "xdg-open ended with status " + std::to_string(WEXITSTATUS(status));
    return "xdg-open was stopped by signal " + std::to_string(WTERMSIG(status));
  };
}

#else

PageOutcome OpenWebPage(const std::string& url, std::chrono::steady_clock::duration) {
  return Known(SDL_OpenURL(url.c_str()) == 0 ? std::string() : std::string(SDL_GetError()));
}

#endif

}  // namespace app
