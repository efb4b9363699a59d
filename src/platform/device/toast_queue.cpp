/*
 * Holds toasts in arrival order and runs down the time of the front one, using unscaled frame
 * time.
 */
#include "platform/device/toast_queue.h"

#include <cmath>

namespace platform {

void ToastQueue::push(std::string_view text, ToastLength length) {
    // The oldest is the one showing, so a fourth toast cuts it short.
    if (toasts_.size() >= kMostWaiting) toasts_.erase(toasts_.begin());
    toasts_.push_back({std::string(text), length == ToastLength::Long ? kLongSeconds : kShortSeconds});
}

void ToastQueue::advance(float realSeconds) {
    if (toasts_.empty() || !std::isfinite(realSeconds) || realSeconds <= 0) return;
    toasts_.front().secondsLeft -= realSeconds;
    // Overshoot is not carried over: after a long frame the next toast still has its full time.
    if (toasts_.front().secondsLeft <= 0) toasts_.erase(toasts_.begin());
}

void ToastQueue::update(float) { advance(runtime_.time().unscaledDeltaTime); }

ToastQueue* ToastQueue::ofCurrentRuntime() {
    engine::Runtime* runtime = engine::Runtime::current();
    return runtime ? &runtime->system<ToastQueue>() : nullptr;
}

}  // namespace platform
