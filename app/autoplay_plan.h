#pragma once
// How the autoplay bot plans, on game time alone, so it plays the same at every frame rate and
// every speed: what lies ahead in each lane is a list of meetings (the times from now at which the
// runner meets an obstacle), the lane to be in comes from a search over lane changes along those
// times, and a jump or a slide is timed to the middle of the span in which it clears its obstacle.

#include <array>
#include <cstdint>

namespace autoplay {

constexpr int kLanes = 3;

// What the runner has to do about an obstacle in its lane.
enum class Need : uint8_t {
    Dodge,  // be in another lane
    Jump,   // be above `top` while it passes
    Slide,  // be down while it passes
};

// One obstacle in one lane, as the runner would meet it staying in that lane.
struct Meeting {
    float enter = 0;  // seconds from now until it first touches the runner
    float leave = 0;  // seconds from now until it has wholly passed
    Need need = Need::Dodge;
    float top = 0;               // for a jump: the height the runner's feet must be above
    const void* id = nullptr;    // the obstacle: each is jumped or slid under once
    // Filled in by planMoves for a jump or slide, staying in the lane:
    bool covered = false;  // the jump or slide the runner is in already clears it
    bool cut = false;      // the jump before it must be cut short by a slide first
    bool tight = false;    // its swipe has little room either way
    float act = 0;         // when the first swipe for it has to take effect
};

// What the bot sees ahead, lane by lane (lane 0 is the left one), in order of meeting.
struct Sight {
    static constexpr int kMaxMeetings = 24, kMaxCoins = 32;
    struct Lane {
        std::array<Meeting, kMaxMeetings> meetings;
        int count = 0;
        struct Pickup {
            float at;     // seconds from now until it is reached
            int worth;    // in coins
        };
        std::array<Pickup, kMaxCoins> coins;
        int coinCount = 0;
    };
    std::array<Lane, kLanes> lanes;
    float horizon = 2;  // seconds it looks ahead

    void clear(float seconds);
    void add(int lane, const Meeting& m);  // keeps each lane in order of meeting
    void addCoin(int lane, float at, int worth = 1);
};

// How the runner moves at the present game speed, from its tuning.
struct RunnerMoves {
    float laneChange = 0.2f;  // seconds a lane change takes
    // Into a lane change, the seconds after which the runner no longer touches what is in the
    // lane it leaves, and from which it touches what is in the lane it goes to.
    float leavesOld = 0.13f, touchesNew = 0.06f;
    float slide = 0.64f;  // seconds a slide keeps the runner down
    // The jump: rises at `jumpSpeed / (1 + jumpSlowing * t)` to `jumpHeight`, hangs there for
    // `hover`, then falls from `fallPush` under `gravity`.
    float jumpHeight = 1.5f, jumpSpeed = 7, jumpSlowing = 0.6f, hover = 0.2f, fallPush = 7, gravity = 30;

    // Seconds after take-off from which the feet are above `height`, and until which they stay so.
    float above(float height) const;
    float until(float height) const;
    float landing() const { return until(0); }
};

// The lane change to start before the next decision: -1 left, +1 right, 0 none.
struct LanePlan {
    int move = 0;
    float at = 0;  // seconds from now at which it is to take effect; 0: as soon as a move can
    bool safe = true;  // some way through everything it sees
};

struct PlanOptions {
    float arrival = 0.05f;  // seconds from now until a move decided now can take effect
    float margin = 0.03f;   // seconds kept clear on either side of a deadly obstacle
    float swipeGap = 0.2f;  // seconds from a lane change's arrival until the next move's
    float rethink = 0.06f;  // seconds until the plan is made again
};

// The jump or slide the runner is in: when it began, in seconds from now (none: long ago).
struct RunnerState {
    static constexpr float kNone = -1e9f;
    float jumpedAt = kNone;
    float slidAt = kNone;
};

// Plans the jumps and slides of every lane as if the runner kept to it, from what it is doing
// now: each jump or slide meeting gets the moment its first swipe has to take effect, or is
// `covered` by the present move. A jump waits until the runner is down from the one before
// (`settle` after the landing), or cuts that one short with a slide once it has cleared its
// obstacle, `swipeGap` before the next swipe can take effect. One that cannot be made in time
// becomes an obstacle to dodge. The runner is in lane `lane` and can be in the next one no sooner
// than `elsewhere` seconds from now, and `perLane` later for each lane beyond: what passes in a
// lane before the runner can be there, it jumps only by being there.
void planMoves(Sight& sight, const RunnerMoves& moves, const RunnerState& runner, float settle, float swipeGap,
               int lane, float elsewhere, float perLane);

// Whether a jump taken off at `at` (seconds from now) is above `m` all the while it passes.
bool clears(const RunnerMoves& moves, float at, const Meeting& m);

// The best lane plan from `lane` (0 to 2, settled in it): lives first, then coins, then fewest changes.
LanePlan planLanes(const Sight& sight, int lane, const RunnerMoves& moves, const PlanOptions& options);

// The moment (seconds from now) at which a jump or slide for `first` should take effect, keeping
// room for `next` (nullptr: none) in the same lane; `earliest` is when the runner can next take off.
float takeOffTime(const Meeting& first, const Meeting* next, const RunnerMoves& moves, float earliest);

}  // namespace autoplay
