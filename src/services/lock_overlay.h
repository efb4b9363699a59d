#pragma once
// What a lock overlay does to the thing it locks (its parent): the first of a 2D box collider, a
// 3D box collider and a button that the parent has is switched off, and on again to unlock.

namespace engine {
class GameObject;
}

// Enables or disables the parent's lock target; false when the overlay has no parent or the
// parent none of the three.
bool SetParentLocked(engine::GameObject& overlay, bool locked);
