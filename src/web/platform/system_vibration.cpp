// Vibration through the browser's navigator.vibrate, where the browser has it (phones' mostly);
// every request is logged as on the desktop. A pattern starts with a pause, which the browser's
// call cannot, so the pause is a timer; a repeated part plays again until cancelled.
#include <emscripten.h>

#include "platform/device/system_device.h"

namespace platform {
namespace {

EM_JS(void, browserVibrate, (const double* pattern, int count, int repeat), {
    if (typeof navigator === 'undefined' || !navigator.vibrate) return;
    var v = Module.vibration = Module.vibration || {};
    clearTimeout(v.timer);
    var steps = Array.from(HEAPF64.subarray(pattern >> 3, (pattern >> 3) + count));
    var play = function(from) {
        // Even places are pauses, odd ones vibrations: a part that starts on one has no pause.
        var part = from % 2 ? [0].concat(steps.slice(from)) : steps.slice(from);
        var pause = part.shift() || 0;
        v.timer = setTimeout(function() {
            navigator.vibrate(part);
            if (repeat >= 0) v.timer = setTimeout(function() { play(repeat); }, part.reduce(function(a, b) { return a + b; }, 0));
        }, pause);
    };
    play(0);
});

EM_JS(void, browserStopVibrating, (), {
    if (Module.vibration) clearTimeout(Module.vibration.timer);
    if (typeof navigator !== 'undefined' && navigator.vibrate) navigator.vibrate(0);
});

}  // namespace

void SystemDevice::vibrate(int64_t milliseconds) {
    RecordingDevice::vibrate(milliseconds);
    if (milliseconds <= 0) return;
    const double once[] = {0, double(milliseconds)};
    browserVibrate(once, 2, -1);
}

void SystemDevice::vibrate(const std::vector<int64_t>& pattern, int repeat) {
    RecordingDevice::vibrate(pattern, repeat);
    if (!isPlayablePattern(pattern, repeat)) return;
    const std::vector<double> steps(pattern.begin(), pattern.end());
    browserVibrate(steps.data(), int(steps.size()), repeat);
}

void SystemDevice::cancelVibration() {
    RecordingDevice::cancelVibration();
    browserStopVibrating();
}

}  // namespace platform
