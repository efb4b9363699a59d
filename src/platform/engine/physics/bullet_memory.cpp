#include "platform/engine/physics/bullet_memory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <new>

namespace engine::physics_detail {
namespace {

// Every block handed out is preceded by a header saying where its memory starts and which list
// takes it back. Blocks of operator new are 16-byte aligned, so the block after the header is too.
struct Header {
    void* start;
    uint32_t sizeClass;
};
constexpr size_t kHeader = 16;
static_assert(sizeof(Header) <= kHeader && __STDCPP_DEFAULT_NEW_ALIGNMENT__ >= kHeader);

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
        start = ::operator new(size + kHeader + align);
    } else {
        FreeLists& l = lists();
        {
            std::lock_guard guard(l.lock);
            if (FreeBlock* b = l.heads[c]) {
                l.heads[c] = b->next;
                start = b;
            }
        }
        if (!start) start = ::operator new(kSmallestBlock << c);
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
        ::operator delete(h.start);
        return;
    }
    FreeLists& l = lists();
    std::lock_guard guard(l.lock);
    l.heads[h.sizeClass] = new (h.start) FreeBlock{l.heads[h.sizeClass]};
}

}  // namespace

void useBulletFreeLists() {
    static std::once_flag once;
    std::call_once(once, [] { btAlignedAllocSetCustomAligned(allocate, release); });
}

}  // namespace engine::physics_detail
