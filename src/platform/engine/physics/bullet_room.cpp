/*
 * Grows Bullet's solver lists and pair table to a fixed size ahead of play. The solver reserves
 * directly, while the pair cache is filled with placeholder pairs and emptied again.
 */
#include "platform/engine/physics/bullet_room.h"

#include <vector>

namespace engine::physics_detail {

RoomySolver::RoomySolver() {
    m_tmpSolverBodyPool.reserve(kContactRoom);
    m_tmpSolverContactConstraintPool.reserve(kContactRoom);
    // Twice the contacts, as one contact can need friction along two directions.
    m_tmpSolverContactFrictionConstraintPool.reserve(2 * kContactRoom);
    m_tmpSolverContactRollingFrictionConstraintPool.reserve(kContactRoom);
    m_orderTmpConstraintPool.reserve(kContactRoom);
    m_orderFrictionConstraintPool.reserve(2 * kContactRoom);
}

void makeRoomForPairs(btOverlappingPairCache& pairs, btDispatcher& dispatcher) {
    // Stand-in proxies: only their ids matter to the pair table, and every filter lets them meet.
    std::vector<btBroadphaseProxy> proxies(kPairRoom + 1);
    for (size_t i = 0; i < proxies.size(); ++i) {
        proxies[i].m_uniqueId = int(i) + 1;
        proxies[i].m_collisionFilterGroup = proxies[i].m_collisionFilterMask = -1;
    }
    // The first proxy is paired with each of the others, which gives exactly kPairRoom distinct
    // pairs.
    for (int i = 1; i <= kPairRoom; ++i) pairs.addOverlappingPair(&proxies[0], &proxies[size_t(i)]);
    for (int i = 1; i <= kPairRoom; ++i) pairs.removeOverlappingPair(&proxies[0], &proxies[size_t(i)], &dispatcher);
}

}  // namespace engine::physics_detail
