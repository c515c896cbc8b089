// Opening the privacy page on a Linux desktop: the game goes on while the opener runs, and what
// came of it is one line of the game's log, found on a later frame, whether the opener is missing
// or reports that it failed.
#include "app/WebPage.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "app/AppPlatform.h"
#include "app/RunGame.h"
#include "engine/platform/Log.h"

namespace apptest {
namespace {

// PATH names only `dir` while it lives.
struct OnlyPath {
  explicit OnlyPath(const std::string& dir) : kept(getenv("PATH") ? getenv("PATH") : "") {
    setenv("PATH", dir.c_str(), 1);
  }
  ~OnlyPath() { setenv("PATH", kept.c_str(), 1); }
  std::string kept;
};

// A stand-in opener that waits until `release` exists, then ends with `status`.
void WriteOpener(const std::string& dir, const std::string& release, int status) {
  const std::string path = dir + "/xdg-open";
  std::ofstream(path) << "#!/bin/sh\nwhile [ ! -e " << release << " ]; do /bin/sleep 0.01; done\n"
                      << "echo \"cannot open $1\" >&2\nexit " << status << "\n";
  chmod(path.c_str(), 0755);
}

TEST(WebPage, TheGameGoesOnWhileThePageOpensAndAFailureIsOneLineOfTheLog) {
  using std::chrono::hours;
  using std::chrono::seconds;
  const std::string dir = FreshDir("web_page");
  const std::string release = dir + "/release";
  const std::string url = "https://example.org/privacy";
  const struct {
    const char* what;
    int status;  // of the stand-in opener; -1: none on the PATH
    std::chrono::steady_clock::duration grace;
    std::string line;
  } cases[] = {
      {"no opener", -1, hours(1),
       "Could not open the web page " + url + ": cannot run xdg-open: No such file or directory"},
      {"the opener fails", 4, hours(1),
       "Could not open the web page " + url + ": xdg-open ended with status 4"},
      {"the opener succeeds", 0, hours(1), ""},
      {"the opener fails once the page counts as opened", 4, seconds(0), ""},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(dir + "/xdg-open");
    std::filesystem::remove(release);
    if (c.status >= 0) WriteOpener(dir, release, c.status);
    engine::Log log = engine::Log::Capturing();
    app::AppPlatform platform(dir, log, [&](const std::string& u) {
      const OnlyPath path(dir);
      return app::OpenWebPage(u, c.grace);
    });
    platform.OpenURL(url);
    platform.Update();
    if (c.status >= 0) {
      // The opener is still waiting: nothing is known, and the frame went on all the same.
      EXPECT_EQ(platform.PagesOpening(), 1u) << c.what;
      EXPECT_EQ(log.Lines(), std::vector<std::string>{}) << c.what;
      std::ofstream(release) << "";
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      while (platform.PagesOpening() > 0 && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        platform.Update();
      }
    }
    EXPECT_EQ(platform.PagesOpening(), 0u) << c.what;
    EXPECT_EQ(log.Lines(), c.line.empty() ? std::vector<std::string>{} : std::vector{c.line})
        << c.what;
  }
}

}  // namespace
}  // namespace apptest
