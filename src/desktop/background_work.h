#pragma once
// Work that may take a few hundred milliseconds (a music loop being synthesised) and is made
// beside the game: on a thread of its own on the desktop; in the browser, which gives this build
// no threads, at once on the caller's (src/web/desktop/background_work.cpp).

#include <functional>
#include <future>
#include <vector>

namespace desktop {

std::future<std::vector<float>> renderBeside(std::function<std::vector<float>()> work);

}  // namespace desktop
