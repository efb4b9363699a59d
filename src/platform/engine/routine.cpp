#include "platform/engine/routine.h"

#include <algorithm>
#include <array>
#include <new>

#include "platform/engine/component.h"
#include "platform/engine/log.h"
#include "platform/engine/routine_scheduler.h"

namespace engine {

// ---- frame pool ---------------------------------------------------------------------------
namespace detail {
namespace {
constexpr std::size_t kHeader = 32;  // keeps the frame aligned for any coroutine state
static_assert(sizeof(FrameHeader) + sizeof(void*) <= kHeader);
constexpr uint32_t kClasses = 15;    // 64 B .. 1 MiB
constexpr uint32_t kHeapClass = ~0u;
static_assert(sizeof(FrameHeader) <= kHeader);

struct FreeBlock {
    FreeBlock* next;
};
std::array<FreeBlock*, kClasses> g_free{};

uint32_t classFor(std::size_t total) {
    std::size_t size = 64;
    for (uint32_t c = 0; c < kClasses; ++c, size <<= 1)
        if (total <= size) return c;
    return kHeapClass;
}

void* newBlock(std::size_t bytes) {
    void* block = ::operator new(bytes);
    static_cast<FrameHeader*>(block)->generation = 1;
    return block;
}

void pushFree(uint32_t c, FrameHeader* h) {
    // The generation must survive in the free list, so the link sits after the header fields.
    auto* b = reinterpret_cast<FreeBlock*>(reinterpret_cast<char*>(h) + sizeof(FrameHeader));
    b->next = g_free[c];
    g_free[c] = b;
}

// A class runs dry: make a few blocks at once. A routine that starts its next round before it ends
// needs two frames of its class at a time, and gets the second from this batch instead of the heap
// at some later frame.
void refill(uint32_t c) {
    const std::size_t bytes = std::size_t(64) << c;
    const std::size_t count = std::clamp<std::size_t>(16 * 1024 / bytes, 2, 8);
    for (std::size_t i = 0; i < count; ++i) pushFree(c, static_cast<FrameHeader*>(newBlock(bytes)));
}
}  // namespace

void* allocateFrame(std::size_t size) {
    const uint32_t c = classFor(size + kHeader);
    void* block;
    if (c == kHeapClass) {
        block = newBlock(size + kHeader);
    } else {
        if (!g_free[c]) refill(c);
        FreeBlock* b = g_free[c];
        g_free[c] = b->next;
        block = reinterpret_cast<char*>(b) - sizeof(FrameHeader);
    }
    auto* h = static_cast<FrameHeader*>(block);
    h->sizeClass = c;
    h->promise = nullptr;
    return static_cast<char*>(block) + kHeader;
}

void freeFrame(void* frame) noexcept {
    FrameHeader* h = headerOf(frame);
    ++h->generation;  // every handle to this frame now reads as ended
    h->promise = nullptr;
    // Oversized frames are never handed back, so stale handles to them stay safe to test.
    if (h->sizeClass == kHeapClass) return;
    pushFree(h->sizeClass, h);
}

FrameHeader* headerOf(void* frame) { return reinterpret_cast<FrameHeader*>(static_cast<char*>(frame) - kHeader); }
}  // namespace detail

// ---- promise ------------------------------------------------------------------------------
void RoutinePromiseBase::bind(std::coroutine_handle<> h) {
    handle = h;
    header = detail::headerOf(h.address());
    header->promise = this;
}

void RoutinePromiseBase::unhandled_exception() noexcept {
    error = std::current_exception();
    if (waiterOwnsMe) return;  // the waiter rethrows it
    logCurrentException("routine");
}

RoutinePromiseBase::~RoutinePromiseBase() {
    if (list) {
        list->unlink(*this);
        if (scheduler) --scheduler->waiting_;
    }
    if (owner) owner->unlinkRoutine(*this);
    if (awaiting) awaiting->waiter = nullptr;
    if (waiter) {
        if (waiter->awaiting == this) waiter->awaiting = nullptr;
        // Stopped while another routine waited for its end: that one goes on next frame.
        if (!waiterOwnsMe && scheduler) scheduler->wakeNextFrame(*waiter);
    }
    if (header) header->promise = nullptr;
}

std::coroutine_handle<> FinalAwaiter::await_suspend(std::coroutine_handle<>) noexcept {
    RoutinePromiseBase& p = *self;
    RoutineScheduler* s = p.scheduler;
    p.finished = true;
    p.running = false;
    if (p.owner) p.owner->unlinkRoutine(p);
    RoutinePromiseBase* w = p.waiter;
    if (p.stopRequested || (w && w->stopRequested)) {
        if (s) s->destroyChain(p);
        return std::noop_coroutine();
    }
    if (!w) {
        p.handle.destroy();
        return std::noop_coroutine();
    }
    w->awaiting = nullptr;
    w->wait = WaitKind::None;
    w->running = true;
    std::coroutine_handle<> next = w->handle;
    if (!p.waiterOwnsMe) {
        p.waiter = nullptr;
        p.handle.destroy();
    }
    return next;
}

bool suspendRoutine(RoutinePromiseBase& p, WaitKind kind, double param) {
    if (!p.scheduler) return false;
    return p.scheduler->suspend(p, kind, param);
}

std::coroutine_handle<> startNested(RoutinePromiseBase& parent, RoutinePromiseBase& child) {
    RoutineScheduler* s = parent.scheduler;
    if (!s) return parent.handle;  // not started by a scheduler: nothing can run it
    if (parent.stopRequested) {
        s->destroyChain(parent);
        return std::noop_coroutine();
    }
    child.scheduler = s;
    if (parent.owner) parent.owner->linkRoutine(child);
    child.waiter = &parent;
    child.waiterOwnsMe = true;
    parent.awaiting = &child;
    parent.wait = WaitKind::Routine;
    parent.running = false;
    child.running = true;
    return child.handle;  // symmetric transfer: the child runs now, the parent waits
}

bool RoutineHandle::awaitHandle(RoutinePromiseBase& waiter) {
    RoutinePromiseBase* target = promise();
    if (!target || !waiter.scheduler) return false;
    if (target->waiter) {
        // Only one waiter is resumed at the routine's end; any further one checks every frame.
        waiter.poll = [](const void* self) { return !static_cast<const RoutineHandle*>(self)->running(); };
        waiter.pollContext = this;
        return waiter.scheduler->suspend(waiter, WaitKind::Until, 0);
    }
    if (waiter.stopRequested) {
        waiter.scheduler->destroyChain(waiter);
        return true;
    }
    target->waiter = &waiter;
    waiter.awaiting = target;
    waiter.wait = WaitKind::Routine;
    waiter.running = false;
    return true;
}

}  // namespace engine
