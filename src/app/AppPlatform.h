#pragma once
// The platform as the app provides it: quitting, the data directory, and opening a web page (in
// the window through the system's browser, headless only written to the log).
#include <functional>
#include <string>

#include "engine/core/Platform.h"
#include "engine/platform/Log.h"

namespace app {

class AppPlatform : public engine::Platform {
 public:
  // Empty when the page was opened, else why not.
  using Opener = std::function<std::string(const std::string& url)>;
  AppPlatform(std::string dataDir, engine::Log& log, Opener opener, bool canQuit = true)
      : dataDir_(std::move(dataDir)), log_(log), opener_(std::move(opener)), canQuit_(canQuit) {}

  void Quit() override { quit_ = true; }
  bool QuitRequested() const override { return quit_; }
  bool CanQuit() const override { return canQuit_; }
  void OpenURL(const std::string& url) override;
  const std::string& DataDir() const override { return dataDir_; }

 private:
  std::string dataDir_;
  engine::Log& log_;
  Opener opener_;
  bool canQuit_;
  bool quit_ = false;
};

}  // namespace app
