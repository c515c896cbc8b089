#include "app/AppPlatform.h"

#include <algorithm>

namespace app {

void AppPlatform::OpenURL(const std::string& url) {
  // Only web addresses: a page named by the game's settings, never a command or a local file.
  if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
    log_.Write("Not opening \"" + url + "\": not a web address.");
    return;
  }
  if (!opener_) {
    log_.Write("Open web page: " + url);
    return;
  }
  PageOutcome outcome = opener_(url);
  if (!Told(url, outcome)) opening_.emplace_back(url, std::move(outcome));
}

void AppPlatform::Update() {
  opening_.erase(std::remove_if(opening_.begin(), opening_.end(),
                                [this](const auto& page) { return Told(page.first, page.second); }),
                 opening_.end());
}

bool AppPlatform::Told(const std::string& url, const PageOutcome& outcome) {
  const std::optional<std::string> why = outcome();
  if (!why) return false;
  if (!why->empty()) log_.Write("Could not open the web page " + url + ": " + *why);
  return true;
}

}  // namespace app
