#pragma once
// Bullet's memory, kept in free lists of blocks by size. The broadphase gives tree nodes back and
// takes new ones every time an object enters, moves or settles, and the contact arrays of fast
// bodies are released after every step; with the free lists none of that reaches the heap once the
// world has been through its busiest moment. Blocks come from operator new, so allocation counters
// see what Bullet takes.

namespace engine::physics_detail {

// Sends every Bullet allocation of the process through the free lists. Safe to call many times;
// the first call must come before any Bullet object exists (the first physics world makes it).
void useBulletFreeLists();

}  // namespace engine::physics_detail
