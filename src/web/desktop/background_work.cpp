// The browser build has no threads: the work is done on the spot and its result is ready at once.
#include "desktop/background_work.h"

namespace desktop {

std::future<std::vector<int16_t>> renderBeside(std::function<std::vector<int16_t>()> work) {
    std::promise<std::vector<int16_t>> done;
    done.set_value(work());
    return done.get_future();
}

}  // namespace desktop
