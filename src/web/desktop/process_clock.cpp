// A page's clocks: its age is the time since the browser began to load it; the CPU time it has
// used cannot be read from a page, so the frame report shows none.
#include <emscripten.h>

#include "desktop/frame_report.h"

namespace desktop {

double processCpuSeconds() { return 0; }

double processAgeSeconds() { return emscripten_get_now() / 1000; }

}  // namespace desktop
