/*
 * Keeps the count that lets a Ref outlive its Object: whichever goes last, the Object or its final
 * Ref, deletes the shared Life.
 */
#include "platform/engine/object.h"

namespace engine {
namespace {
const void* g_remapTable = nullptr;
RefRemapScope::Lookup g_remapLookup = nullptr;
}  // namespace

namespace detail {
Life* acquire(Life* life) {
    // Remapping comes before counting, so the ref is counted on the copy's Life, the one release
    // will later see.
    if (life && g_remapLookup) life = g_remapLookup(g_remapTable, life);
    if (life) ++life->refs;
    return life;
}

void release(Life* life) {
    if (!life) return;
    if (--life->refs == 0 && !life->target) delete life;
}
}  // namespace detail

Object::Object() : life_(new detail::Life{this, 0}) {}

Object::~Object() {
    life_->target = nullptr;
    if (life_->refs == 0) delete life_;
}

RefRemapScope::RefRemapScope(const void* table, Lookup lookup)
    : previousTable_(g_remapTable), previousLookup_(g_remapLookup) {
    g_remapTable = table;
    g_remapLookup = lookup;
}

RefRemapScope::~RefRemapScope() {
    g_remapTable = previousTable_;
    g_remapLookup = previousLookup_;
}

}  // namespace engine
