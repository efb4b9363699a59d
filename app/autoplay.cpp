#include "autoplay.h"

#include <algorithm>
#include <cmath>

#include "game_host.h"
#include "platform/engine/game_object.h"
#include "platform/engine/physics/physics_world.h"
#include "platform/engine/runtime.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/press_button.h"
#include "platform/settings/settings.h"
#include "run/game_constant_values.h"
#include "run/main_character_controller.h"
#include "run/swipe_operations.h"
#include "track/character_moving_management.h"

using engine::vec2;
using GCV = GameConstantValues;

namespace {

// Decisions are made every other physics step of game time, whatever the frame rate.
constexpr float kTick = 0.04f;
// At its best the bot sees this far ahead.
constexpr float kViewSeconds = 2;
// A swipe takes the same time at every frame rate, as a finger's flick would.
constexpr float kSwipeSeconds = 4 / 60.f;
// Seconds kept clear around a deadly obstacle, for the frame a move lands in; a player whose
// timing varies keeps half that variation more.
constexpr float kMargin = 0.04f;
// After a move it meant but did not make, a player notices and tries again this much later.
constexpr float kRetrySeconds = 0.3f;
// The runner's slide clip lasts 0.8 s at its animation speed GameSpeed / 0.4; its jump's rise
// slows by 0.6 a second and it hangs at the top for 0.2 s before a push of 7 sends it down.
constexpr float kSlideClip = 0.8f * 0.4f;
constexpr float kJumpSlowing = 0.6f, kHover = 0.2f, kFallPush = 7;
// A runner (radius 0.3) touches what is in a lane (at most 0.6 either side of its middle) while
// within this of the lane's middle.
constexpr float kTouchesLane = 0.9f;
// Seconds after a landing before the runner takes a jump for sure.
constexpr float kLandingSettle = 0.05f;
const vec2 kLeft{-1, 0}, kRight{1, 0}, kUp{0, 1}, kDown{0, -1};

}  // namespace

std::optional<BotSkill> BotSkill::named(std::string_view name) {
    if (name == "perfect") return BotSkill{"perfect", 0, 0, 1};
    if (name == "good") return BotSkill{"good", 0.12f, 0.03f, 0.9f};
    if (name == "casual") return BotSkill{"casual", 0.22f, 0.08f, 0.75f};
    if (name == "new") return BotSkill{"new", 0.35f, 0.18f, 0.6f};
    return std::nullopt;
}

bool Autoplay::press(const char* path) {
    engine::Runtime& rt = host_.runtime();
    engine::GameObject* o = rt.find(path);
    engine::Button* button = o ? o->getComponent<engine::Button>() : nullptr;
    if (!button || !button->canBePressed()) return false;
    return engine::pressButton(rt, path);
}

float Autoplay::frameSeconds() const {
    const float dt = host_.runtime().time().deltaTime;
    return dt > 0 ? dt : 1 / host_.fps();
}

float Autoplay::swipeDelay(vec2 direction) const {
    // The gesture goes down in the next frame and moves a share of its length each frame after;
    // the game takes it in the frame in which it has come far enough.
    const engine::ScreenInfo& screen = host_.runtime().screen();
    const float dt = frameSeconds();
    const int frames = std::max(2, int(std::lround(kSwipeSeconds / dt)));
    const float length = float(std::min(screen.width, screen.height)) * 0.3f;
    float needed = 0;
    if (const SwipeOperations* s = swipes_.get())
        needed = direction.x != 0 ? s->minSwipeDistX * float(screen.width) / GCV::UnicornScenes.x
                                  : s->minSwipeDistY * float(screen.height) / GCV::UnicornScenes.y;
    const int step = std::clamp(int(std::floor(needed * float(frames) / length)) + 1, 1, frames);
    return float(step + 1) * dt;
}

bool Autoplay::commit(vec2 direction, float inSeconds) {
    const float now = host_.runtime().time().time;
    if (skill_.missedMoves > 0 && std::uniform_real_distribution<float>(0, 1)(dice_) < skill_.missedMoves) {
        busyUntil_ = now + kRetrySeconds;
        return false;
    }
    // It arrives when planned, give or take half the player's reaction time: a person's timing.
    const float spread = 0.5f * skill_.reactionSeconds;
    const float miss = spread > 0 ? std::uniform_real_distribution<float>(-spread, spread)(dice_) : 0;
    pendingSwipe_ = direction;
    pendingAt_ = now + std::max(0.f, inSeconds - swipeDelay(direction) + miss);
    return true;
}

bool Autoplay::startPendingSwipe(float now) {
    if (!pendingSwipe_ || pendingAt_ > now + 0.5f * frameSeconds()) return false;
    startSwipe(*pendingSwipe_);
    pendingSwipe_.reset();
    gesture_.advance(host_.runtime().input());
    return true;
}

void Autoplay::startSwipe(vec2 direction) {
    const engine::ScreenInfo& screen = host_.runtime().screen();
    const vec2 centre(float(screen.width) * 0.5f, float(screen.height) * 0.4f);
    const int frames = std::max(2, int(std::lround(kSwipeSeconds / frameSeconds())));
    gesture_.start(centre, direction * (float(std::min(screen.width, screen.height)) * 0.3f), frames);
}

bool Autoplay::index(engine::Runtime& rt) {
    if (indexedRuntime_ == &rt && hero_ && slide_) return true;
    indexedRuntime_ = nullptr;
    engine::GameObject* track = rt.findAnywhere("Track");
    engine::GameObject* runner = rt.findAnywhere("Unicorn");
    engine::GameObject* swipes = rt.findAnywhere("Swipes");
    slide_ = track ? track->getComponent<CharacterMovingManagement>() : nullptr;
    hero_ = runner ? runner->getComponent<MainCharacterController>() : nullptr;
    swipes_ = swipes ? swipes->getComponent<SwipeOperations>() : nullptr;
    if (!slide_ || !hero_ || !track_.index(rt)) return false;
    indexedRuntime_ = &rt;
    return true;
}

void Autoplay::menus(engine::Runtime& rt) {
    press("Canvas/MainMenu/Privacy/Accept");
    press("Canvas/MainMenu/RateUs/Later");
    if (rt.find("Canvas/SaveMe")) {
        // Continue while carrots allow; otherwise the countdown runs out.
        if (platform::Settings::current().getInt("TotalCarrots") >= GCV::CarrotRequired())
            press("Canvas/SaveMe/PayCarrots");
        return;
    }
    if (press("Canvas/GameOver/BestScorePanel/TapToContinue")) return;
    if (press("Canvas/GameOver/Results/RunCoins/ClaimBTN")) return;
    if (press("Canvas/GameOver/ProgressPanel/MainGameBTNs/PlayAgain")) return;
    if (!GCV::IsGameStarted && !GCV::IsPlayerDead) press("Canvas/MainMenu/Menu/TapToPlay");
}

autoplay::RunnerMoves Autoplay::runnerMoves() const {
    const MainCharacterController& hero = *hero_;
    autoplay::RunnerMoves m;
    m.laneChange = hero.LaneWidth / std::max(0.01f, hero.numSpeedAct * hero.speedMoveLeftRight);
    m.leavesOld = m.laneChange * std::min(1.f, kTouchesLane / hero.LaneWidth);
    m.touchesNew = m.laneChange - m.leavesOld;
    m.slide = kSlideClip / std::max(0.01f, GCV::GameSpeed);
    m.jumpHeight = hero.jumpNormalHeight;
    m.jumpSpeed = hero.numSpeedAct * hero.speedJumpNormal;
    m.jumpSlowing = kJumpSlowing;
    m.hover = kHover;
    m.fallPush = kFallPush * GCV::GameSpeed * hero.numSpeedAct;
    m.gravity = std::abs(host_.runtime().system<engine::PhysicsWorld>().gravity().y);
    return m;
}

// Notes the game time at which the runner's jump or slide began, to know what it still clears.
void Autoplay::watchRunner(float now) {
    const MainCharacterController* hero = hero_.get();
    if (!hero) return;
    const bool airborne = !hero->jumpDone(), sliding = hero->sliding();
    if (airborne && !wasAirborne_) jumpedAt_ = now;
    if (sliding && !wasSliding_) slidAt_ = now;
    wasAirborne_ = airborne;
    wasSliding_ = sliding;
}

// A jump or slide for the next obstacle in the runner's lane that its present move does not
// clear, when it is time to decide on it; true when decided.
bool Autoplay::moveVertically(float arrival) {
    using autoplay::Need;
    const autoplay::Sight::Lane& lane = sight_.lanes[size_t(std::clamp(hero_->LaneNoNew + 1, 0, 2))];
    for (int i = 0; i < lane.count; ++i) {
        const autoplay::Meeting& m = lane.meetings[size_t(i)];
        if (m.need == Need::Dodge || m.covered || m.id == handled_ || m.enter <= 0) continue;
        if (m.act > arrival + kTick) return false;
        const bool jump = m.need == Need::Jump && !m.cut;
        if (commit(jump ? kUp : kDown, m.act) && !m.cut) handled_ = m.id;
        return true;
    }
    return false;
}

void Autoplay::tutorial(engine::Runtime& rt, float speed) {
    static const vec2 taught[] = {kUp, kUp, kDown, kDown, kLeft, kRight, kRight, kLeft};
    const int step = platform::Settings::current().getInt("TutorialStep");
    if (step < 0 || step >= 8) return;
    const vec2 move = taught[step];
    const bool sideways = move.x != 0;
    // Swiped once the taught obstacle is this near, in units of track.
    const float near = sideways ? 8.f : 4.5f;
    const autoplay::Sight::Lane& lane = sight_.lanes[size_t(std::clamp(hero_->LaneNoNew + 1, 0, 2))];
    bool ahead = false;
    for (int i = 0; i < lane.count; ++i) {
        const float d = lane.meetings[size_t(i)].enter * speed;
        ahead = ahead || (d > 0.5f && d < near);
    }
    if (!ahead) return;
    commit(move, 0);
    busyUntil_ = rt.time().time + (sideways ? 0.3f : 0.7f);
}

void Autoplay::plan(engine::Runtime& rt) {
    const MainCharacterController& hero = *hero_;
    const float speed = slide_->slideSpeed();
    const float moverScale = GCV::GameSpeed / std::max(1e-4f, rt.time().fixedDeltaTime);
    track_.look(hero.transform().position().z, speed, moverScale, kViewSeconds * skill_.lookAhead, sight_);
    if (platform::Settings::current().getInt("Tutorial") == 0) {
        tutorial(rt, speed);
        return;
    }
    const autoplay::RunnerMoves moves = runnerMoves();
    const float arrival = skill_.reactionSeconds + swipeDelay(kUp);
    const float swipeGap = kSwipeSeconds + swipeDelay(kUp) + 0.5f * skill_.reactionSeconds + kTick;
    const float now = rt.time().time;
    autoplay::RunnerState state;
    if (!hero.jumpDone()) state.jumpedAt = jumpedAt_ - now;
    if (hero.sliding()) state.slidAt = slidAt_ - now;
    const float sideways = skill_.reactionSeconds + swipeDelay(kLeft);
    autoplay::planMoves(sight_, moves, state, kLandingSettle, swipeGap, hero.LaneNoNew + 1,
                        sideways + moves.touchesNew, sideways + moves.laneChange);
    if (moveVertically(arrival) || hero.movingSideways()) return;
    autoplay::PlanOptions options;
    options.arrival = skill_.reactionSeconds + swipeDelay(kLeft);
    options.margin = kMargin + 0.5f * skill_.reactionSeconds;
    options.swipeGap = swipeGap;
    options.rethink = kTick + std::max(frameSeconds(), 1 / 30.f);
    const autoplay::LanePlan lanes = autoplay::planLanes(sight_, hero.LaneNoNew + 1, moves, options);
    if (lanes.move != 0) commit(lanes.move < 0 ? kLeft : kRight, std::max(options.arrival, lanes.at));
}

void Autoplay::frame() {
    decide();
    host_.frame();
}

void Autoplay::decide() {
    engine::Runtime& rt = host_.runtime();
    const float now = rt.time().time;
    if (now < lastNow_) {  // a new start of the game: its clock begins again
        pendingSwipe_.reset();
        nextTick_ = busyUntil_ = nextMenuCheck_ = 0;
    }
    lastNow_ = now;
    const bool indexed = index(rt);
    if (indexed) watchRunner(now);
    if (gesture_.active()) {
        gesture_.advance(rt.input());
        return;
    }
    if (pendingSwipe_) {  // a decided move on its way: it starts in the frame nearest its moment
        startPendingSwipe(now);
        return;
    }
    const bool live = GCV::IsGameStarted && !GCV::IsPlayerDead;
    if (!live && now >= nextMenuCheck_) {
        nextMenuCheck_ = now + 0.25f;
        menus(rt);
    }
    if (!live || !indexed || now < busyUntil_ || now < nextTick_) return;
    nextTick_ = (std::floor(now / kTick) + 1) * kTick;
    plan(rt);
    startPendingSwipe(now);
}
