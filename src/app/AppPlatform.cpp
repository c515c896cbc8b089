#include "app/AppPlatform.h"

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
  const std::string why = opener_(url);
  if (!why.empty()) log_.Write("Could not open the web page " + url + ": " + why);
}

}  // namespace app
