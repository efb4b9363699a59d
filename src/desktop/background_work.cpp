/*
 * Starts the work on its own thread at once; destroying the returned future waits for it.
 */
#include "desktop/background_work.h"

namespace desktop {

std::future<std::vector<float>> renderBeside(std::function<std::vector<float>()> work) {
    return std::async(std::launch::async, std::move(work));
}

}  // namespace desktop
