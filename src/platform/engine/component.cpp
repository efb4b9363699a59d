/*
 * Keeps the records of a component's routines, named handlers and delayed calls, and hands the
 * timing to the scheduler and the runtime. Routines sit in an intrusive doubly linked list headed
 * by routines_, newest first. Handlers are found by the hash of their name, and a delayed call
 * passes on just that hash, so a method must be registered before invoke accepts it. Until owner_
 * is set, stopping by name, scheduling and cancelling do nothing.
 */
#include "platform/engine/component.h"

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/routine_scheduler.h"
#include "platform/engine/runtime.h"

namespace engine {

uint64_t hashName(std::string_view name) {
    uint64_t h = 1469598103934665603ULL;  // FNV-1a
    for (unsigned char c : name) h = (h ^ c) * 1099511628211ULL;
    return h;
}

void logCallbackException(const Component& c) { logCurrentException(c.gameObject().name()); }

Component::~Component() {
    // Routines normally end when the component is destroyed; this only guards odd teardowns.
    while (RoutinePromiseBase* p = routines_) {
        // Each pass must take the head off the list or the loop would not end; a routine without a
        // scheduler is just unlinked.
        if (p->scheduler)
            p->scheduler->destroyChain(*p);
        else
            unlinkRoutine(*p);
    }
}

Transform& Component::transform() const { return owner_->transform(); }
Runtime& Component::runtime() const { return owner_->runtime(); }

void Component::setEnabled(bool enabled) {
    // An unchanged value returns here, so the runtime refreshes the component on real changes
    // only. Without an owner just the flag is kept.
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (owner_) owner_->runtime().refreshComponent(*this);
}

// Takes over the frame that startCoroutine released from its Routine, so a refused start has to
// destroy it here or it would leak.
RoutineHandle Component::startRoutine(RoutinePromiseBase* p) {
    if (!p) return {};
    if (!owner_ || !owner_->activeInHierarchy() || destroying_) {
        log("Coroutine couldn't be started because the game object '", owner_ ? owner_->name() : "", "' is inactive!");
        p->handle.destroy();
        return {};
    }
    Runtime::CallbackScope scope(runtime());
    return runtime().scheduler().start(*this, p);
}

void Component::stopCoroutine(const RoutineHandle& handle) {
    // A handle to another component's routine is ignored.
    if (RoutinePromiseBase* p = handle.promise(); p && p->owner == this) runtime().scheduler().stop(*p);
}

void Component::stopCoroutine(std::string_view name) {
    if (!owner_) return;
    const uint64_t h = hashName(name);
    // Stopping one can end others (its nested ones), so the walk starts over after each.
    for (RoutinePromiseBase* p = routines_; p;) {
        // Stopped or finished routines can still be linked; skipping them lets the restarted walk
        // get past them.
        if (p->nameHash != h || p->stopRequested || p->finished) {
            p = p->ownerNext;
            continue;
        }
        runtime().scheduler().stop(*p);
        p = routines_;
    }
}

void Component::stopAllCoroutines() {
    if (owner_) runtime().scheduler().stopAll(*this);
}

size_t Component::runningRoutineCount() const {
    size_t n = 0;
    for (auto* p = routines_; p; p = p->ownerNext)
        if (!p->stopRequested && !p->finished) ++n;
    return n;
}

void Component::linkRoutine(RoutinePromiseBase& p) {
    p.owner = this;
    p.ownerPrev = nullptr;
    p.ownerNext = routines_;
    if (routines_) routines_->ownerPrev = &p;
    routines_ = &p;
}

void Component::unlinkRoutine(RoutinePromiseBase& p) {
    // The owner check makes a second unlink of the same routine harmless.
    if (p.owner != this) return;
    (p.ownerPrev ? p.ownerPrev->ownerNext : routines_) = p.ownerNext;
    if (p.ownerNext) p.ownerNext->ownerPrev = p.ownerPrev;
    p.ownerPrev = p.ownerNext = nullptr;
    p.owner = nullptr;
}

void Component::addMethod(std::string_view name, void (*call)(Component&)) {
    const uint64_t h = hashName(name);
    for (auto& m : methods_)
        if (m.hash == h) {
            // Registering a name again replaces its handler, so a name has one entry at most.
            m.call = call;
            return;
        }
    methods_.push_back({h, std::string(name), call});
}

const Component::MethodEntry* Component::findMethod(uint64_t hash) const {
    for (auto& m : methods_)
        if (m.hash == hash) return &m;
    return nullptr;
}

bool Component::hasMethod(uint64_t hash) const { return findMethod(hash) != nullptr; }

bool Component::callMethod(std::string_view name) { return callMethod(hashName(name)); }

bool Component::callMethod(uint64_t hash) {
    const MethodEntry* m = findMethod(hash);
    if (!m) return false;
    // The entry is not used after this call, because a handler that registers methods may
    // reallocate methods_.
    m->call(*this);
    return true;
}

// A repeat rate of 0 means a single call.
void Component::invoke(std::string_view method, float delay) { invokeRepeating(method, delay, 0); }

void Component::invokeRepeating(std::string_view method, float delay, float repeatRate) {
    if (!owner_) return;
    const uint64_t h = hashName(method);
    if (!hasMethod(h)) {
        log("Trying to Invoke method: ", method, " couldn't be called.");
        return;
    }
    runtime().addDelayedCall(*this, h, delay, repeatRate);
}

void Component::cancelInvoke(std::string_view method) {
    if (owner_) runtime().cancelDelayedCalls(*this, hashName(method), false);
}

void Component::cancelInvoke() {
    // The hash is a placeholder here; the true flag selects every delayed call of this component.
    if (owner_) runtime().cancelDelayedCalls(*this, 0, true);
}

bool Component::isInvoking(std::string_view method) const {
    return owner_ && owner_->runtime().hasDelayedCall(*this, hashName(method));
}

}  // namespace engine
