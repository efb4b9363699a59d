#pragma once
// Timed routines: C++20 coroutines owned by a component and stepped by the runtime.
//
//   engine::Routine<> Blink() {
//       while (true) {
//           co_await engine::WaitForSeconds(0.5f);
//           ...
//       }
//   }
//   startCoroutine(Blink());
//
// A started routine runs at once up to its first wait. Waits: WaitForSeconds (game time),
// WaitForSecondsRealtime, NextFrame, WaitForFixedUpdate, WaitForEndOfFrame, WaitUntil/WaitWhile,
// a RoutineHandle (another running routine ends), or a Routine<T> awaited directly, which runs
// nested and hands its co_return value to the waiter. Frames come from a pool that is reused
// once warm, so starting and ending routines in steady state allocates nothing.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace engine {

class Component;
class RoutineScheduler;
struct RoutinePromiseBase;

namespace detail {
struct FrameHeader {
    uint32_t generation;
    uint32_t sizeClass;
    RoutinePromiseBase* promise;
};
void* allocateFrame(std::size_t size);
void freeFrame(void* frame) noexcept;
FrameHeader* headerOf(void* frame);
}  // namespace detail

enum class WaitKind : uint8_t { None, Seconds, Realtime, NextFrame, FixedStep, EndOfFrame, Until, Routine };

struct WaitList;

struct RoutinePromiseBase {
    RoutinePromiseBase() = default;
    RoutinePromiseBase(const RoutinePromiseBase&) = delete;
    ~RoutinePromiseBase();

    static void* operator new(std::size_t size) { return detail::allocateFrame(size); }
    static void operator delete(void* frame) noexcept { detail::freeFrame(frame); }

    std::suspend_always initial_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept;
    void bind(std::coroutine_handle<> h);

    // Scheduling state, managed by RoutineScheduler.
    std::coroutine_handle<> handle;
    detail::FrameHeader* header = nullptr;
    RoutineScheduler* scheduler = nullptr;
    Component* owner = nullptr;
    RoutinePromiseBase* ownerPrev = nullptr;
    RoutinePromiseBase* ownerNext = nullptr;
    WaitList* list = nullptr;
    RoutinePromiseBase* prev = nullptr;
    RoutinePromiseBase* next = nullptr;
    RoutinePromiseBase* waiter = nullptr;    // resumed when this routine ends
    RoutinePromiseBase* awaiting = nullptr;  // the routine this one waits for
    bool waiterOwnsMe = false;               // nested: the waiter's frame holds this frame
    bool running = false;
    bool stopRequested = false;
    bool finished = false;
    WaitKind wait = WaitKind::None;
    int64_t stamp = 0;
    uint64_t nameHash = 0;  // the name it was started under, if any
    double resumeAt = 0;
    bool (*poll)(const void*) = nullptr;
    const void* pollContext = nullptr;
    std::exception_ptr error;
};

// Ends a routine: resumes whoever waits for it, then gives its frame back.
struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> h) noexcept;
    void await_resume() const noexcept {}
    RoutinePromiseBase* self;
};

// Registers `p` as waiting; returns false when the routine may go on at once.
bool suspendRoutine(RoutinePromiseBase& p, WaitKind kind, double param = 0);

template <class T>
struct RoutineResult {
    std::optional<T> value;
    template <class U>
    void return_value(U&& v) {
        value.emplace(std::forward<U>(v));
    }
    T take() { return std::move(*value); }
};
template <>
struct RoutineResult<void> {
    void return_void() {}
    void take() {}
};

template <class T = void>
class [[nodiscard]] Routine {
public:
    struct promise_type : RoutinePromiseBase, RoutineResult<T> {
        Routine get_return_object() {
            auto h = std::coroutine_handle<promise_type>::from_promise(*this);
            bind(h);
            return Routine(h);
        }
        FinalAwaiter final_suspend() noexcept { return {this}; }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : h_(std::exchange(other.h_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            reset();
            h_ = std::exchange(other.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() { reset(); }

    // Hands the frame to the scheduler (RoutineScheduler::start).
    RoutinePromiseBase* release() { return h_ ? &std::exchange(h_, {}).promise() : nullptr; }

    // Awaiting a Routine runs it nested under the waiting routine and yields its result.
    bool await_ready() const noexcept { return !h_; }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent);
    T await_resume();

private:
    explicit Routine(Handle h) : h_(h) {}
    void reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

// Links `child` under `parent` and returns the routine to run next.
std::coroutine_handle<> startNested(RoutinePromiseBase& parent, RoutinePromiseBase& child);

template <class T>
template <class P>
std::coroutine_handle<> Routine<T>::await_suspend(std::coroutine_handle<P> parent) {
    return startNested(parent.promise(), h_.promise());
}

template <class T>
T Routine<T>::await_resume() {
    auto& p = h_.promise();
    if (p.error) {
        auto e = p.error;
        reset();
        std::rethrow_exception(e);
    }
    if constexpr (std::is_void_v<T>) {
        reset();
    } else {
        if (!p.value) {  // the nested routine was cut short
            reset();
            throw std::runtime_error("nested routine ended without a value");
        }
        T v = p.take();
        reset();
        return v;
    }
}

// A weak handle to a started routine; it reads as not running once the routine has ended.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(RoutinePromiseBase* p)
        : header_(p ? p->header : nullptr), generation_(header_ ? header_->generation : 0) {}
    RoutinePromiseBase* promise() const {
        return header_ && header_->generation == generation_ && header_->promise && !header_->promise->finished &&
                       !header_->promise->stopRequested
                   ? header_->promise
                   : nullptr;
    }
    bool running() const { return promise() != nullptr; }
    explicit operator bool() const { return running(); }
    friend bool operator==(const RoutineHandle& a, const RoutineHandle& b) {
        return a.header_ == b.header_ && a.generation_ == b.generation_;
    }

    // Waiting on a handle resumes when that routine ends or is stopped.
    bool await_ready() const noexcept { return !running(); }
    template <class P>
    bool await_suspend(std::coroutine_handle<P> h) {
        return awaitHandle(h.promise());
    }
    void await_resume() const noexcept {}

private:
    bool awaitHandle(RoutinePromiseBase& waiter);
    detail::FrameHeader* header_ = nullptr;
    uint32_t generation_ = 0;
};

template <WaitKind Kind>
struct SimpleWait {
    bool await_ready() const noexcept { return false; }
    template <class P>
    bool await_suspend(std::coroutine_handle<P> h) {
        return suspendRoutine(h.promise(), Kind, param);
    }
    void await_resume() const noexcept {}
    double param = 0;
};

// Ends on the first frame at which `seconds` of game time have passed.
struct WaitForSeconds : SimpleWait<WaitKind::Seconds> {
    explicit WaitForSeconds(float seconds) { param = seconds; }
};
struct WaitForSecondsRealtime : SimpleWait<WaitKind::Realtime> {
    explicit WaitForSecondsRealtime(float seconds) { param = seconds; }
};
// Resumes after the next Update pass (asked inside a fixed step: the one of this frame).
struct NextFrame : SimpleWait<WaitKind::NextFrame> {};
// Resumes after the next physics step and its contact callbacks.
struct WaitForFixedUpdate : SimpleWait<WaitKind::FixedStep> {};
// Resumes at the end of this frame, after LateUpdate and drawing.
struct WaitForEndOfFrame : SimpleWait<WaitKind::EndOfFrame> {};

// Checks the condition once per frame after the Update pass; goes on at once when it holds.
template <class F, bool Want = true>
struct WaitCondition {
    explicit WaitCondition(F f) : condition(std::move(f)) {}
    bool await_ready() { return bool(condition()) == Want; }
    template <class P>
    bool await_suspend(std::coroutine_handle<P> h) {
        auto& p = h.promise();
        p.poll = [](const void* self) {
            auto* w = static_cast<const WaitCondition*>(self);
            return bool(const_cast<F&>(w->condition)()) == Want;
        };
        p.pollContext = this;
        return suspendRoutine(p, WaitKind::Until);
    }
    void await_resume() const noexcept {}
    F condition;
};
template <class F>
WaitCondition<F, true> WaitUntil(F f) {
    return WaitCondition<F, true>(std::move(f));
}
template <class F>
WaitCondition<F, false> WaitWhile(F f) {
    return WaitCondition<F, false>(std::move(f));
}

}  // namespace engine
