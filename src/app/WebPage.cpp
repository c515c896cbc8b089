#include "app/WebPage.h"

#include <SDL.h>

#if defined(__linux__) && !defined(__ANDROID__)
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

extern char** environ;
#endif

namespace app {

#if defined(__linux__) && !defined(__ANDROID__)

std::string OpenWebPage(const std::string& url) {
  // Its output goes nowhere: the one line the game logs says what came of it.
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
  std::string program = "xdg-open";
  char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, "xdg-open", &files, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&files);
  if (spawned != 0) return std::string("cannot run xdg-open: ") + std::strerror(spawned);
  // xdg-open hands the page to a running browser at once; one that starts a browser and stays
  // with it is taken as opened after a few seconds (it is reaped when it ends, or with the game).
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  int status = 0;
  while (std::chrono::steady_clock::now() < until) {
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done < 0) return {};
    if (done == pid) {
      if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
      if (WIFEXITED(status))
        return "xdg-open ended with status " + std::to_string(WEXITSTATUS(status));
      return "xdg-open was stopped by signal " + std::to_string(WTERMSIG(status));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return {};
}

#else

std::string OpenWebPage(const std::string& url) {
  return SDL_OpenURL(url.c_str()) == 0 ? std::string() : std::string(SDL_GetError());
}

#endif

}  // namespace app
