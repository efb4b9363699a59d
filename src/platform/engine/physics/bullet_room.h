#pragma once
// Room made up front in Bullet's growing tables, so that a busy moment of play reaching a new
// number of overlapping pairs or contacts does not allocate in the middle of a frame.

#include <btBulletDynamicsCommon.h>

namespace engine::physics_detail {

// How much room: pairs in the broadphase, contact points in one solver step.
inline constexpr int kPairRoom = 4096;
inline constexpr int kContactRoom = 512;

// A constraint solver whose work lists hold kContactRoom contacts before they grow.
class RoomySolver final : public btSequentialImpulseConstraintSolver {
public:
    RoomySolver();
};

// Grows `pairs` to hold kPairRoom pairs and empties it again; its tables keep their size. Call it
// on an empty cache before any filter callback is set.
void makeRoomForPairs(btOverlappingPairCache& pairs, btDispatcher& dispatcher);

}  // namespace engine::physics_detail
