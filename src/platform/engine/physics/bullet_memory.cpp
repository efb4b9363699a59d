#include "platform/engine/physics/bullet_memory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <new>
#include <utility>

namespace engine::physics_detail {
namespace {

// Every block handed out is preceded by a header saying where its memory starts and which list
// takes it back. Memory comes 16-byte aligned (rawBlock), so the block after the header is too.
struct Header {
    void* start;
    uint32_t sizeClass;
};
constexpr size_t kHeader = 16;
static_assert(sizeof(Header) <= kHeader);

// Memory at the header's alignment: operator new's own where that already is (x86-64), its
// aligned form where the default is smaller (wasm32's 8 bytes).
constexpr bool kNewIsAligned = __STDCPP_DEFAULT_NEW_ALIGNMENT__ >= kHeader;
void* rawBlock(size_t bytes) {
    if constexpr (kNewIsAligned) return ::operator new(bytes);
    return ::operator new(bytes, std::align_val_t(kHeader));
}
void freeRawBlock(void* start) {
    if constexpr (kNewIsAligned)
        ::operator delete(start);
    else
        ::operator delete(start, std::align_val_t(kHeader));
}

constexpr size_t kSmallestBlock = 64;  // header included
constexpr uint32_t kClasses = 8;       // 64 B .. 8 KiB
constexpr uint32_t kUnlisted = kClasses;  // larger or more strictly aligned: straight from the heap

struct FreeBlock {
    FreeBlock* next;
};

struct FreeLists {
    std::mutex lock;
    std::array<FreeBlock*, kClasses> heads{};
};

// Never destroyed: Bullet objects owned by statics may give memory back during exit.
FreeLists& lists() {
    static FreeLists* instance = new FreeLists;
    return *instance;
}

uint32_t sizeClassOf(size_t bytes) {
    uint32_t c = 0;
    while (c < kClasses && (kSmallestBlock << c) < bytes) ++c;
    return c;
}

void* allocate(size_t size, int alignment) {
    const size_t align = alignment > int(kHeader) ? size_t(alignment) : kHeader;
    const uint32_t c = align == kHeader ? sizeClassOf(size + kHeader) : kUnlisted;
    void* start = nullptr;
    if (c == kUnlisted) {
        start = rawBlock(size + kHeader + align);
    } else {
        FreeLists& l = lists();
        {
            std::lock_guard guard(l.lock);
            if (FreeBlock* b = l.heads[c]) {
                l.heads[c] = b->next;
                start = b;
            }
        }
        if (!start) start = rawBlock(kSmallestBlock << c);
    }
    const auto after = reinterpret_cast<uintptr_t>(start) + kHeader;
    auto* block = reinterpret_cast<unsigned char*>((after + align - 1) & ~uintptr_t(align - 1));
    new (block - kHeader) Header{start, c};
    return block;
}

void release(void* block) {
    if (!block) return;
    const Header h = *reinterpret_cast<Header*>(static_cast<unsigned char*>(block) - kHeader);
    if (h.sizeClass >= kClasses) {
        freeRawBlock(h.start);
        return;
    }
    FreeLists& l = lists();
    std::lock_guard guard(l.lock);
    l.heads[h.sizeClass] = new (h.start) FreeBlock{l.heads[h.sizeClass]};
}

// Blocks made up front for the small classes that broadphase proxies and tree nodes come from, so
// a track whose count of live colliders reaches a new peak late in a run does not allocate then.
void prefill() {
    constexpr std::array<std::pair<uint32_t, int>, 3> kRoom{{{0, 4096}, {1, 2048}, {2, 512}}};
    FreeLists& l = lists();
    std::lock_guard guard(l.lock);
    for (auto [c, count] : kRoom)
        for (int i = 0; i < count; ++i) l.heads[c] = new (rawBlock(kSmallestBlock << c)) FreeBlock{l.heads[c]};
}

}  // namespace

void useBulletFreeLists() {
    static std::once_flag once;
    std::call_once(once, [] {
        prefill();
        btAlignedAllocSetCustomAligned(allocate, release);
    });
}

}  // namespace engine::physics_detail
