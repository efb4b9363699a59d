#pragma once
// A bot that plays the game the way a decent player would, through nothing but swipes and button
// presses: it reads the hurdles ahead in its lane and the next ones and dodges, jumps or slides,
// steers toward coins, follows the tutorial's taught moves, continues while carrots allow, claims
// on the game-over panel and plays again.

#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/swipe_gesture.h"

class CharacterMovingManagement;
class GameHost;

namespace engine {
class GameObject;
class Runtime;
class Transform;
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
    enum class Kind { Dodge, Jump, Slide, Coin, Gap };
    struct Thing {
        engine::Ref<engine::Transform> transform;
        Kind kind;
    };
    struct Ahead {
        float nearest[5] = {1e9f, 1e9f, 1e9f, 1e9f, 1e9f};  // by kind, distance ahead
    };

    void menus(engine::Runtime& rt);
    void steer(engine::Runtime& rt);
    void tutorial(engine::Runtime& rt);
    void index(engine::Runtime& rt);
    void collect(engine::Transform& node);
    Ahead look(int lane, float from, float to) const;
    float closingSpeed(const engine::Transform& body) const;
    bool press(const char* path);
    void swipe(engine::vec2 direction);  // as the bot's skill lets it
    void startSwipe(engine::vec2 direction);

    GameHost& host_;
    BotSkill skill_;
    std::mt19937_64 dice_;  // its own, so the game's random draws stay as they are
    std::optional<engine::vec2> pendingSwipe_;
    float pendingAt_ = 0;
    engine::SwipeGesture gesture_;
    std::vector<Thing> things_;
    engine::Ref<engine::Transform> track_;
    engine::Ref<CharacterMovingManagement> slide_;
    engine::Ref<engine::Transform> runner_;
    float busyUntil_ = 0;      // no new move before this game time
    float nextMenuCheck_ = 0;  // menus are looked at a few times a second
    const void* indexedRuntime_ = nullptr;
};
