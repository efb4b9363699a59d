#pragma once
// Steps the timed routines of one runtime: keeps the waiting ones on intrusive lists (one per
// frame moment) and resumes them at their moment. Nothing here allocates.

#include <cstdint>

#include "platform/engine/routine.h"

namespace engine {

// The moments a routine can wait for, as the runtime's frame loop sees them.
struct RoutineClock {
    int64_t frame = 0;
    double time = 0;       // game time of the frame
    double realtime = 0;   // real time since start
    int64_t fixedStep = 0; // physics steps begun so far
    bool inFixedStep = false;
    bool fixedMomentAhead = false;  // inside a fixed step, before its waiting routines run
    bool inEndOfFrame = false;
};

struct WaitList {
    RoutinePromiseBase* head = nullptr;
    RoutinePromiseBase* tail = nullptr;
    RoutinePromiseBase* cursor = nullptr;  // next node of a walk in progress
    void push(RoutinePromiseBase& p);
    void unlink(RoutinePromiseBase& p);
};

class RoutineScheduler {
public:
    explicit RoutineScheduler(const RoutineClock& clock) : clock_(clock) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Takes over a routine's frame and runs it up to its first wait.
    RoutineHandle start(Component& owner, RoutinePromiseBase* routine);
    void stop(RoutinePromiseBase& routine);
    void stopAll(Component& owner);

    void runUpdateMoment();    // game- and real-time waits, next-frame waits, conditions
    void runFixedMoment();     // waits for the physics step just taken
    void runEndOfFrameMoment();

    // Used by the awaiters.
    bool suspend(RoutinePromiseBase& p, WaitKind kind, double param);
    void resume(RoutinePromiseBase& p);
    // Destroys the frame of the chain that holds `p` (nested routines stop as one).
    void destroyChain(RoutinePromiseBase& p);
    void wakeNextFrame(RoutinePromiseBase& p);
    WaitList& listFor(WaitKind kind);

    size_t waitingCount() const { return waiting_; }

private:
    friend struct RoutinePromiseBase;
    bool due(const RoutinePromiseBase& p) const;
    static bool condition(RoutinePromiseBase& p);
    void run(WaitList& list);

    const RoutineClock& clock_;
    WaitList update_, fixed_, endOfFrame_;
    size_t waiting_ = 0;
};

}  // namespace engine
