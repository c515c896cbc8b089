// Opening the privacy page on a Linux desktop: what came of it is one line of the game's log,
// whether the opener is missing or reports that it failed.
#include "app/WebPage.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <string>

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

void WriteOpener(const std::string& dir, int status) {
  const std::string path = dir + "/xdg-open";
  std::ofstream(path) << "#!/bin/sh\necho \"cannot open $1\" >&2\nexit " << status << "\n";
  chmod(path.c_str(), 0755);
}

TEST(WebPage, WhatCameOfOpeningThePageIsOneLineOfTheLog) {
  const std::string dir = FreshDir("web_page");
  const std::string url = "https://example.org/privacy";
  const struct {
    const char* what;
    int status;  // of the stand-in opener; -1: none on the PATH
    std::string line;
  } cases[] = {
      {"no opener", -1,
       "Could not open the web page " + url + ": cannot run xdg-open: No such file or directory"},
      {"the opener fails", 4,
       "Could not open the web page " + url + ": xdg-open ended with status 4"},
      {"the opener succeeds", 0, ""},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(dir + "/xdg-open");
    if (c.status >= 0) WriteOpener(dir, c.status);
    const OnlyPath path(dir);
    engine::Log log = engine::Log::Capturing();
    app::AppPlatform platform(dir, log, app::OpenWebPage);
    platform.OpenURL(url);
    EXPECT_EQ(log.Lines(), c.line.empty() ? std::vector<std::string>{} : std::vector{c.line})
        << c.what;
  }
}

}  // namespace
}  // namespace apptest
