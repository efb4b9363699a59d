#pragma once
// A bot that plays the game the way a decent player would, through nothing but swipes and button
// presses: it reads the hurdles ahead in every lane, picks its lane, jumps and slides, steers
// toward coins, follows the tutorial's taught moves, continues while carrots allow, claims on the
// game-over panel and plays again.
//
// It decides at fixed ticks of game time and times each move by the game time at which it should
// take effect; a frame only carries the swipe out, in the frame nearest that moment. So the bot
// plays the same run at every frame rate.

#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "autoplay_plan.h"
#include "autoplay_sight.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/swipe_gesture.h"

class CharacterMovingManagement;
class GameHost;
class MainCharacterController;
class SwipeOperations;

namespace engine {
class Runtime;
}  // namespace engine

// How well the bot plays: how long its swipes take to arrive after it decides (it plans for that,
// but the time varies by half either way), how often it misses a move it meant to make, and how
// far ahead it looks (a share of its full view).
struct BotSkill {
    std::string name = "perfect";
    float reactionSeconds = 0;
    float missedMoves = 0;
    float lookAhead = 1;
    // perfect, good, casual or new; nullopt for another name.
    static std::optional<BotSkill> named(std::string_view name);
};

class Autoplay {
public:
    explicit Autoplay(GameHost& host, BotSkill skill = {}, uint64_t seed = 1)
        : host_(host), skill_(std::move(skill)), dice_(seed) {}

    // Plays one frame: decides, then steps the game.
    void frame();
    // Reads the scene and maybe starts a swipe or presses a button, for a frame someone else steps.
    void decide();

private:
    bool index(engine::Runtime& rt);
    void menus(engine::Runtime& rt);
    void watchRunner(float now);
    void plan(engine::Runtime& rt);
    void tutorial(engine::Runtime& rt, float speed);
    // Swipes for the next jump or slide in the runner's lane once it is time; true when it did.
    bool moveVertically(float arrival);
    autoplay::RunnerMoves runnerMoves() const;
    bool press(const char* path);
    // Decides on a swipe now, to take effect `inSeconds` from now, as the bot's skill lets it;
    // false when it misses the move.
    bool commit(engine::vec2 direction, float inSeconds);
    // Starts the decided swipe when this frame is the one nearest its moment.
    bool startPendingSwipe(float now);
    void startSwipe(engine::vec2 direction);
    // Seconds from starting a swipe until the game takes it, at the present frame length.
    float swipeDelay(engine::vec2 direction) const;
    float frameSeconds() const;

    GameHost& host_;
    BotSkill skill_;
    std::mt19937_64 dice_;  // its own, so the game's random draws stay as they are
    engine::SwipeGesture gesture_;
    std::optional<engine::vec2> pendingSwipe_;
    float pendingAt_ = 0;  // game time at which the pending swipe starts
    autoplay::TrackSight track_;
    autoplay::Sight sight_;
    engine::Ref<CharacterMovingManagement> slide_;
    engine::Ref<MainCharacterController> hero_;
    engine::Ref<SwipeOperations> swipes_;
    const void* indexedRuntime_ = nullptr;
    const void* handled_ = nullptr;  // the obstacle last jumped or slid under
    float lastNow_ = 0;
    float nextTick_ = 0;
    float busyUntil_ = 0;      // no new move before this game time
    float nextMenuCheck_ = 0;  // menus are looked at a few times a second
    float jumpedAt_ = -1e9f, slidAt_ = -1e9f;  // game time the runner's present jump or slide began
    bool wasAirborne_ = false, wasSliding_ = false;
};
