#pragma once
// Opening a web page in the system's browser. On a Linux desktop through xdg-open, whose outcome
// is waited for a moment so that a page that cannot be opened is told (SDL's own opener hands the
// page on and never learns); elsewhere through SDL.
#include <string>

namespace app {

// Empty when the page was handed to a browser; otherwise why not, in a few words.
std::string OpenWebPage(const std::string& url);

}  // namespace app
