// The browser build has no threads: the work is done on the spot and its result is ready at once.
#include "desktop/background_work.h"

namespace desktop {

std::future<std::vector<float>> renderBeside(std::function<std::vector<float>()> work) {
    std::promise<std::vector<float>> done;
    done.set_value(work());
    return done.get_future();
}

}  // namespace desktop
