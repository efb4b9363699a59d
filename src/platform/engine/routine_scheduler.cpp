#include "platform/engine/routine_scheduler.h"

#include <cmath>

#include "platform/engine/component.h"
#include "platform/engine/log.h"

namespace engine {
namespace {
constexpr double kTimeEpsilon = 1e-5;  // a wait of N seconds is over once N seconds have passed
}

void WaitList::push(RoutinePromiseBase& p) {
    p.list = this;
    p.prev = tail;
    p.next = nullptr;
    (tail ? tail->next : head) = &p;
    tail = &p;
}

void WaitList::unlink(RoutinePromiseBase& p) {
    if (cursor == &p) cursor = p.next;
    (p.prev ? p.prev->next : head) = p.next;
    (p.next ? p.next->prev : tail) = p.prev;
    p.prev = p.next = nullptr;
    p.list = nullptr;
}

RoutineScheduler::~RoutineScheduler() {
    // Components stop their routines when destroyed; anything left is detached here.
    for (WaitList* l : {&update_, &fixed_, &endOfFrame_})
        while (l->head) {
            RoutinePromiseBase* p = l->head;
            l->unlink(*p);
            p->scheduler = nullptr;
        }
}

WaitList& RoutineScheduler::listFor(WaitKind kind) {
    switch (kind) {
        case WaitKind::FixedStep: return fixed_;
        case WaitKind::EndOfFrame: return endOfFrame_;
        default: return update_;
    }
}

RoutineHandle RoutineScheduler::start(Component& owner, RoutinePromiseBase* p) {
    if (!p) return {};
    p->scheduler = this;
    owner.linkRoutine(*p);
    RoutineHandle handle(p);
    resume(*p);
    return handle;
}

void RoutineScheduler::resume(RoutinePromiseBase& p) {
    p.running = true;
    p.wait = WaitKind::None;
    p.handle.resume();  // p may be gone when this returns
}

bool RoutineScheduler::suspend(RoutinePromiseBase& p, WaitKind kind, double param) {
    p.running = false;
    if (p.stopRequested) {
        destroyChain(p);
        return true;
    }
    p.wait = kind;
    if (std::isnan(param)) {
        log("A routine waited for NaN seconds; it goes on next frame");
        param = 0;
    }
    switch (kind) {
        case WaitKind::Seconds: p.resumeAt = clock_.time + param; break;
        case WaitKind::Realtime: p.resumeAt = clock_.realtime + param; break;
        default: break;
    }
    // A wait begun inside a fixed step (FixedUpdate, contact callbacks) ends after that step.
    // Waits checked at the update moment begun inside a fixed step are checked from this frame's.
    p.stamp = kind == WaitKind::FixedStep    ? clock_.fixedStep - (clock_.fixedMomentAhead ? 1 : 0)
              : kind == WaitKind::EndOfFrame ? clock_.frame + (clock_.inEndOfFrame ? 1 : 0)
                                             : clock_.frame - (clock_.inFixedStep ? 1 : 0);
    listFor(kind).push(p);
    ++waiting_;
    return true;
}

void RoutineScheduler::wakeNextFrame(RoutinePromiseBase& p) {
    if (p.list) {
        p.list->unlink(p);
        --waiting_;
    }
    p.wait = WaitKind::NextFrame;
    p.stamp = clock_.frame;
    update_.push(p);
    ++waiting_;
}

bool RoutineScheduler::due(const RoutinePromiseBase& p) const {
    switch (p.wait) {
        case WaitKind::Seconds: return p.stamp < clock_.frame && clock_.time + kTimeEpsilon >= p.resumeAt;
        case WaitKind::Realtime: return p.stamp < clock_.frame && clock_.realtime + kTimeEpsilon >= p.resumeAt;
        case WaitKind::NextFrame: return p.stamp < clock_.frame;
        case WaitKind::Until: return p.stamp < clock_.frame && condition(const_cast<RoutinePromiseBase&>(p));
        case WaitKind::FixedStep: return p.stamp < clock_.fixedStep;
        case WaitKind::EndOfFrame: return p.stamp <= clock_.frame;
        default: return false;
    }
}

bool RoutineScheduler::condition(RoutinePromiseBase& p) {
    try {
        return p.poll(p.pollContext);
    } catch (...) {
        // The condition is the routine's own code: like any exception there, it ends the routine.
        logCurrentException("routine");
        p.stopRequested = true;
        return true;
    }
}

void RoutineScheduler::run(WaitList& list) {
    for (RoutinePromiseBase* p = list.head; p; p = list.cursor) {
        list.cursor = p->next;
        if (!due(*p)) continue;
        list.unlink(*p);
        --waiting_;
        if (p->stopRequested)
            destroyChain(*p);
        else
            resume(*p);
    }
    list.cursor = nullptr;
}

void RoutineScheduler::runUpdateMoment() { run(update_); }
void RoutineScheduler::runFixedMoment() { run(fixed_); }
void RoutineScheduler::runEndOfFrameMoment() { run(endOfFrame_); }

namespace {
RoutinePromiseBase& chainTop(RoutinePromiseBase& p) {
    RoutinePromiseBase* t = &p;
    while (t->waiterOwnsMe && t->waiter) t = t->waiter;
    return *t;
}
bool chainRunning(const RoutinePromiseBase& top) {
    for (const RoutinePromiseBase* t = &top; t; t = t->awaiting && t->awaiting->waiterOwnsMe ? t->awaiting : nullptr)
        if (t->running) return true;
    return false;
}
}  // namespace

void RoutineScheduler::destroyChain(RoutinePromiseBase& p) {
    // Destroying the top frame destroys the nested frames it holds.
    chainTop(p).handle.destroy();
}

void RoutineScheduler::stop(RoutinePromiseBase& p) {
    if (p.finished) return;
    RoutinePromiseBase& top = chainTop(p);
    if (chainRunning(top)) {
        // Code of this chain is on the stack: it ends at its next wait.
        for (RoutinePromiseBase* t = &top; t; t = t->awaiting && t->awaiting->waiterOwnsMe ? t->awaiting : nullptr)
            t->stopRequested = true;
        return;
    }
    top.handle.destroy();
}

void RoutineScheduler::stopAll(Component& owner) {
    // Stopping one routine can end others of the owner (its nested ones), so restart the walk.
    for (RoutinePromiseBase* p = owner.firstRoutine(); p;) {
        if (p->stopRequested || p->finished) {
            p = p->ownerNext;
            continue;
        }
        stop(*p);
        p = owner.firstRoutine();
    }
}

}  // namespace engine
