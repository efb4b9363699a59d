#pragma once
// What the autoplay bot sees of the track: every hurdle, gap and pickup of the built track, read
// each time it looks as the times at which the runner would meet them lane by lane, with the
// track sliding at its present speed and a mover driving toward the runner once it starts.

#include <cstddef>
#include <vector>

#include "autoplay_plan.h"
#include "platform/engine/object.h"

class PatchDetailing;
class UnicornMovingHurdle;

namespace engine {
class Collider;
class GameObject;
class Runtime;
class Transform;
}  // namespace engine

namespace autoplay {

class TrackSight {
public:
    // Finds the track's content once per runtime; false while there is no track or runner.
    bool index(engine::Runtime& rt);
    // Fills `sight` with what is within `horizon` seconds for a runner at world z `runnerZ`, the
    // track sliding at `speed` units a second; a mover drives at its SpeedMove times `moverScale`.
    void look(float runnerZ, float speed, float moverScale, float horizon, Sight& sight) const;

private:
    enum class Kind { Obstacle, Tree, Mover, Coin, PowerUp };
    struct Thing {
        engine::Ref<engine::Transform> transform;
        engine::Ref<engine::Collider> collider;  // what touches the runner (none for a coin or tree)
        Kind kind;
        Need need;
        engine::Ref<UnicornMovingHurdle> mover;  // a mover's drive
    };
    // The things under one child of the track (a patch, or the tutorial), which are shown and
    // move with it: things_[begin, end).
    struct Group {
        engine::Ref<engine::GameObject> root;
        engine::Ref<PatchDetailing> patch;  // none for the tutorial
        std::size_t begin, end;
    };
    void collect(engine::Transform& node);
    // Adds what of things_[begin, end) is in sight; with `looseOnly`, only coins off their patch.
    void lookAt(std::size_t begin, std::size_t end, bool looseOnly, float runnerZ, float speed, float moverScale,
                float horizon, float reach, Sight& sight) const;

    std::vector<Thing> things_;
    std::vector<Group> groups_;
    engine::Ref<engine::Transform> track_;  // gone with the scene it was found in
    const void* indexed_ = nullptr;
};

}  // namespace autoplay
