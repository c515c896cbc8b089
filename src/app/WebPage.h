#pragma once
// Opening a web page in the system's browser without ever waiting for it on the game thread. On a
// Linux desktop through xdg-open, started at once and looked at on later frames, so that a page
// that cannot be opened is told (SDL's own opener hands the page on and never learns); elsewhere
// through SDL.
#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace app {

// What came of opening a page, asked once a frame until it answers: nothing while it is not yet
// known, empty when the page was handed to a browser, otherwise why not in a few words. It never
// blocks.
using PageOutcome = std::function<std::optional<std::string>()>;

// xdg-open hands the page to a running browser at once; one that starts a browser and stays with
// it until the browser ends has opened the page if it is still running after `grace`, whatever
// status it ends with later.
PageOutcome OpenWebPage(const std::string& url,
                        std::chrono::steady_clock::duration grace = std::chrono::seconds(3));

}  // namespace app
