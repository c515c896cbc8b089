#pragma once
// The platform as the app provides it: quitting, the data directory, and opening a web page (in
// the window through the system's browser, headless only written to the log).
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/WebPage.h"
#include "engine/core/Platform.h"
#include "engine/platform/Log.h"

namespace app {

class AppPlatform : public engine::Platform {
 public:
  // Starts opening the page and returns at once; what came of it is asked on later frames.
  using Opener = std::function<PageOutcome(const std::string& url)>;
  AppPlatform(std::string dataDir, engine::Log& log, Opener opener, bool canQuit = true)
      : dataDir_(std::move(dataDir)), log_(log), opener_(std::move(opener)), canQuit_(canQuit) {}

  void Quit() override { quit_ = true; }
  bool QuitRequested() const override { return quit_; }
  bool CanQuit() const override { return canQuit_; }
  void OpenURL(const std::string& url) override;
  const std::string& DataDir() const override { return dataDir_; }

  // Once a frame: logs a page that turned out not to open, in one line.
  void Update();
  // Pages whose outcome is not known yet.
  size_t PagesOpening() const { return opening_.size(); }

 private:
  // Logs the outcome if it is known; whether it is.
  bool Told(const std::string& url, const PageOutcome& outcome);

  std::string dataDir_;
  engine::Log& log_;
  Opener opener_;
  bool canQuit_;
  std::vector<std::pair<std::string, PageOutcome>> opening_;
  bool quit_ = false;
};

}  // namespace app
