#pragma once
// The toasts waiting on a runtime's screen, shown one at a time as a phone shows them: the first
// stays for its length, then goes and the next one shows, so that a stack of messages never climbs
// over the panel that raised them. Every device queues the toasts it is asked for on the current
// runtime, whose frames count the shown one's time down in real time (a paused game's too); the
// screen's toast panel shows it.

#include <string>
#include <string_view>
#include <vector>

#include "platform/device/device.h"
#include "platform/engine/runtime.h"

namespace platform {

struct QueuedToast {
    std::string text;
    float secondsLeft = 0;
};

class ToastQueue : public engine::RuntimeSystem {
public:
    static constexpr float kShortSeconds = 2.0f;
    static constexpr float kLongSeconds = 3.5f;
    static constexpr size_t kMostWaiting = 3;  // one more drops the oldest

    explicit ToastQueue(engine::Runtime& runtime) : runtime_(runtime) {}

    void push(std::string_view text, ToastLength length);
    // The toast showing now; nullptr when there is none.
    const QueuedToast* front() const { return toasts_.empty() ? nullptr : &toasts_.front(); }
    // Counts the shown toast's time down, dropping it when its time is over.
    void advance(float realSeconds);
    size_t size() const { return toasts_.size(); }
    void update(float) override;

    // The queue of the current runtime, made on first use; nullptr with no runtime.
    static ToastQueue* ofCurrentRuntime();

private:
    engine::Runtime& runtime_;
    std::vector<QueuedToast> toasts_;
};

}  // namespace platform
