#include "desktop/background_work.h"

namespace desktop {

std::future<std::vector<int16_t>> renderBeside(std::function<std::vector<int16_t>()> work) {
    return std::async(std::launch::async, std::move(work));
}

}  // namespace desktop
