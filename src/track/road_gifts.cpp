/*
 * Moves a road section through a dip, a rise and, after a random wait, a final drop. A contact on
 * the hero layer starts the cycle if a percentage draw passes, and statusRun then refuses further
 * starts until OnEnable re-arms the section. Update runs whichever phase has its flag set, and
 * each phase hands over to the next when its time is up.
 */
#include "track/road_gifts.h"

#include "platform/engine/log.h"
#include "platform/engine/physics/collision.h"
#include "platform/engine/physics/layers.h"
#include "platform/engine/runtime.h"
#include "track/track_random.h"

RoadGifts::RoadGifts() { method<&RoadGifts::StartTrap>("StartTrap"); }

void RoadGifts::OnEnable() {
    statusRun = false;
    // A StartTrap still pending from the last pass would otherwise drop the section just re-armed.
    cancelInvoke("StartTrap");
    runStart = runEnd = runTrap = 0;
    startRunStart = startRunEnd = startRunTrap = false;
    openPit(false);
}

void RoadGifts::openPit(bool open) {
    if (!pit) return;
    engine::Transform& t = pit->transform();
    // The closed height is read once, before the first move, so repeated opening and closing
    // cannot add up.
    if (!pitRecorded) {
        pitClosedY = t.localPosition().y;
        pitRecorded = true;
    }
    engine::vec3 p = t.localPosition();
    p.y = pitClosedY + (open ? pitOpenRise : 0);
    t.setLocalPosition(p);
}

void RoadGifts::OnCollisionEnter(const engine::Collision& collision) {
    if (statusRun) return;
    if (!collision.gameObject || collision.gameObject->layer() != engine::Layers::nameToLayer("TKR-Hero")) return;
    // Drawn for the runner's contacts only, so other contacts leave the track's stream alone.
    if (roadDropRandom(runtime()).range(0, 100) >= percentPlay) return;
    if (!parentTran) engine::log("Road section ", gameObject().name(), " has nothing to move");
    runStart = 0;
    statusRun = true;
    startRunStart = true;
    openPit(true);
}

void RoadGifts::Update() {
    if (!startRunStart && !startRunEnd && !startRunTrap) return;
    const float dt = runtime().time().deltaTime;
    // Moves the section's body up or down; x and z stay.
    auto moveY = [this](float dy) {
        if (!parentTran) return;
        engine::Transform& body = parentTran->transform();
        engine::vec3 p = body.position();
        p.y += dy;
        body.setPosition(p);
    };
    // By default the dip is 16 × 0.2 = 3.2 units and the rise 8 × 0.4 = 3.2, so the section ends
    // near its starting height, give or take a frame's step.
    if (startRunStart) {
        if (runStart < timeDownStart) {
            moveY(-speedDownStart * dt);
            runStart += dt;
        } else {
            runEnd = 0;
            startRunStart = false;
            startRunEnd = true;
        }
    } else if (startRunEnd) {
        if (runEnd < timeDownEnd) {
            moveY(speedDownEnd * dt);
            runEnd += dt;
        } else {
            // No phase flag is set during the wait, so Update returns early until StartTrap fires.
            startRunEnd = false;
            invoke("StartTrap", roadDropRandom(runtime()).range(timeFall.x, timeFall.y));
        }
    } else if (runTrap < timeDownTrap) {
        moveY(-speedDownTrap * dt);
        runTrap += dt;
    } else {
        startRunTrap = false;
    }
}

void RoadGifts::StartTrap() {
    startRunTrap = true;
    runTrap = 0;
}
