#pragma once
// Counts heap allocations by replacing the global operator new. Include it from the single source
// file of a benchmark program (the replacements must exist once per program).
//
// A benchmark that wants to know where allocations come from points `bench::recording` (on its
// own thread) at an AllocationStacks: every allocation made on that thread while it is on keeps
// its call stack there, to be read once the measured part is over.

#include <execinfo.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace bench {
inline std::atomic<int64_t> allocations{0};

struct AllocationStacks {
    static constexpr int kDepth = 32;
    static constexpr int kRoom = 16384;
    struct Stack {
        void* frames[kDepth];
        int depth;
    };
    Stack stacks[kRoom];
    int count = 0;
    int64_t unrecorded = 0;  // made once the room was full

    // Loads the unwinder now: its first use allocates.
    AllocationStacks() {
        void* frame;
        backtrace(&frame, 1);
    }
};
inline thread_local AllocationStacks* recording = nullptr;

inline void record(AllocationStacks& stacks) {
    recording = nullptr;  // the unwinder must not record itself
    if (stacks.count < AllocationStacks::kRoom) {
        AllocationStacks::Stack& s = stacks.stacks[stacks.count++];
        s.depth = backtrace(s.frames, AllocationStacks::kDepth);
    } else {
        ++stacks.unrecorded;
    }
    recording = &stacks;
}
}  // namespace bench

// The replacements pair malloc with free; the compiler cannot see that once they are inlined.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    bench::allocations.fetch_add(1, std::memory_order_relaxed);
    if (bench::AllocationStacks* stacks = bench::recording) bench::record(*stacks);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
