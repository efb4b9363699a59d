#include "autoplay.h"

#include <algorithm>
#include <cmath>

#include "game_host.h"
#include "platform/engine/game_object.h"
#include "platform/engine/runtime.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/press_button.h"
#include "platform/settings/settings.h"
#include "run/game_constant_values.h"
#include "track/character_moving_management.h"
#include "track/unicorn_moving_hurdle.h"

using engine::vec2;

namespace {

constexpr float kLaneWidth = 1.25f;
// A swipe takes the same time at every frame rate, as a finger's flick would.
constexpr float kSwipeSeconds = 4 / 60.f;
// A slide lasts its clip, 0.8 s at the animation speed GameSpeed / 0.4, so it covers a fixed
// stretch of track whatever the speed. A jump is above a low bar from about 0.08 s after take-off
// and above a gap's water from 0.03 s, until at least 0.45 s (its drop gets faster with the speed),
// so the track it clears grows with the speed. Each move starts where it clears the whole obstacle.
constexpr float kSlideClipSeconds = 0.8f;
constexpr float kBarRise = 0.08f, kBarFall = 0.45f;
constexpr float kGapRise = 0.03f, kGapFall = 0.45f;
constexpr float kRunnerRadius = 0.3f;
constexpr float kBarDepth = 0.25f + 2 * kRunnerRadius;
constexpr float kGapLength = 3.5f + kRunnerRadius;
constexpr float kMargin = 0.3f;
// A lane change and the pause after it, before the next move can start.
constexpr float kLaneChangeSeconds = 0.3f;
const vec2 kLeft{-1, 0}, kRight{1, 0}, kUp{0, 1}, kDown{0, -1};

int laneOf(float x) { return int(std::lround(x / kLaneWidth)); }

}  // namespace

bool Autoplay::press(const char* path) {
    engine::Runtime& rt = host_.runtime();
    engine::GameObject* o = rt.find(path);
    engine::Button* button = o ? o->getComponent<engine::Button>() : nullptr;
    if (!button || !button->canBePressed()) return false;
    return engine::pressButton(rt, path);
}

std::optional<BotSkill> BotSkill::named(std::string_view name) {
    if (name == "perfect") return BotSkill{"perfect", 0, 0, 1};
    if (name == "good") return BotSkill{"good", 0.12f, 0.03f, 0.9f};
    if (name == "casual") return BotSkill{"casual", 0.22f, 0.08f, 0.75f};
    if (name == "new") return BotSkill{"new", 0.35f, 0.18f, 0.6f};
    return std::nullopt;
}

void Autoplay::swipe(vec2 direction) {
    if (skill_.missedMoves > 0 && std::uniform_real_distribution<float>(0, 1)(dice_) < skill_.missedMoves) return;
    if (skill_.reactionSeconds > 0) {
        // It arrives after the time planned for, give or take half of it: a person's timing.
        const float spread = 0.5f * skill_.reactionSeconds;
        pendingSwipe_ = direction;
        pendingAt_ = host_.runtime().time().time + skill_.reactionSeconds +
                     std::uniform_real_distribution<float>(-spread, spread)(dice_);
        return;
    }
    startSwipe(direction);
}

void Autoplay::startSwipe(vec2 direction) {
    const engine::ScreenInfo& screen = host_.runtime().screen();
    const vec2 centre(float(screen.width) * 0.5f, float(screen.height) * 0.4f);
    const float dt = host_.runtime().time().deltaTime > 0 ? host_.runtime().time().deltaTime : 1 / host_.fps();
    const int frames = std::max(2, int(std::lround(kSwipeSeconds / dt)));
    gesture_.start(centre, direction * (float(std::min(screen.width, screen.height)) * 0.3f), frames);
}

void Autoplay::collect(engine::Transform& node) {
    const engine::GameObject& o = node.gameObject();
    const std::string& name = o.name();
    if (name == "Coin" || name == "Apple" || name == "Carrot") {
        things_.push_back({&node, Kind::Coin});
        return;
    }
    if (o.compareTag("Hurdle") || o.compareTag("Tut") || o.compareTag("Water")) {
        if (name == "LowBar" || name == "Trunk")
            things_.push_back({&node, Kind::Jump});
        else if (name == "Water")
            things_.push_back({&node, Kind::Gap});
        else if (name == "HighBar")
            things_.push_back({&node, Kind::Slide});
        else
            things_.push_back({&node, Kind::Dodge});
    }
    for (engine::Transform* child : node.children()) collect(*child);
}

void Autoplay::index(engine::Runtime& rt) {
    if (indexedRuntime_ == &rt && track_ && runner_) return;
    things_.clear();
    track_ = nullptr;
    slide_ = nullptr;
    runner_ = nullptr;
    engine::GameObject* track = rt.findAnywhere("Track");
    engine::GameObject* runner = rt.findAnywhere("Unicorn");
    if (!track || !runner) return;
    track_ = &track->transform();
    slide_ = track->getComponent<CharacterMovingManagement>();
    runner_ = &runner->transform();
    collect(track->transform());
    indexedRuntime_ = &rt;
}

Autoplay::Ahead Autoplay::look(int lane, float from, float to) const {
    Ahead ahead;
    const float runnerZ = runner_->position().z;
    const float speed = slide_ ? slide_->slideSpeed() : 0;
    for (const Thing& t : things_) {
        engine::Transform* tr = t.transform.get();
        if (!tr || !tr->gameObject().activeInHierarchy()) continue;
        const engine::vec3 p = tr->position();
        Kind kind = t.kind;
        float half = 0.5f;  // half its length along the track
        const std::string& name = tr->gameObject().name();
        if (name == "Trunk") {
            if (p.y > 0.6f) continue;  // still standing beside the track
        } else if (name == "Water") {
            half = 1.75f;
        } else if (name == "Pit") {
            kind = Kind::Dodge;
            half = 2;
        } else if (name == "Body") {
            half = 1.25f;
        }
        if (laneOf(p.x) != lane) continue;
        float d = p.z - half - runnerZ;
        if (d < 0 && p.z + half > runnerZ) d = 0;  // right beside the runner
        if (name == "Body" && d > 0) d *= speed / (speed + closingSpeed(*tr));
        if (d < from || d > to) continue;
        float& slot = ahead.nearest[int(kind)];
        if (d < slot) slot = d;
    }
    return ahead;
}

// A cart drives toward the runner on top of the track's slide: its distance counts for more.
float Autoplay::closingSpeed(const engine::Transform& body) const {
    const engine::Transform* cart = body.parent();
    const engine::Transform* holder = cart ? cart->parent() : nullptr;
    const auto* mover = holder ? holder->gameObject().getComponent<UnicornMovingHurdle>() : nullptr;
    if (!mover) return 0;
    return std::abs(mover->SpeedMove) * GameConstantValues::GameSpeed / host_.runtime().time().fixedDeltaTime;
}

void Autoplay::menus(engine::Runtime& rt) {
    using GCV = GameConstantValues;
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

void Autoplay::tutorial(engine::Runtime& rt) {
    static const vec2 taught[] = {kUp, kUp, kDown, kDown, kLeft, kRight, kRight, kLeft};
    const int step = platform::Settings::current().getInt("TutorialStep");
    if (step < 0 || step >= 8) return;
    const int lane = laneOf(runner_->position().x);
    const vec2 move = taught[step];
    const bool sideways = move.x != 0;
    const Ahead ahead = look(lane, 0.5f, sideways ? 8.f : 4.5f);
    const bool blocked = ahead.nearest[int(Kind::Jump)] < 1e8f || ahead.nearest[int(Kind::Gap)] < 1e8f ||
                         ahead.nearest[int(Kind::Slide)] < 1e8f || ahead.nearest[int(Kind::Dodge)] < 1e8f;
    if (!blocked) return;
    swipe(move);
    busyUntil_ = rt.time().time + (sideways ? 0.3f : 0.7f);
}

void Autoplay::steer(engine::Runtime& rt) {
    using GCV = GameConstantValues;
    const float now = rt.time().time;
    const float speed = slide_ ? slide_->slideSpeed() : 24 * GCV::GameSpeed;  // units a second
    // How far the track moves while a swipe arrives: half a flick and a frame or two.
    // A slower player plans for the time its swipe takes to arrive.
    const float reaction = speed * (0.5f * kSwipeSeconds + 1.5f * rt.time().deltaTime + skill_.reactionSeconds);
    // Distances ahead at which a move started now clears the obstacle.
    auto clears = [&](float d, float from, float to) { return d > reaction + from && d < reaction + to; };
    const float slideUnits = kSlideClipSeconds * 0.4f / GCV::GameSpeed * speed;
    const int lane = laneOf(runner_->position().x);
    const float view = skill_.lookAhead;
    const Ahead here = look(lane, 0.3f, speed * 1.2f * view);
    const float dodge = here.nearest[int(Kind::Dodge)];
    const float jump = here.nearest[int(Kind::Jump)];
    const float gap = here.nearest[int(Kind::Gap)];
    const float slide = here.nearest[int(Kind::Slide)];

    // A lane is safe to move into when nothing there needs dodging soon and any bar is far
    // enough to jump or slide once the move is done.
    auto safe = [&](int l) {
        if (l < -1 || l > 1) return false;
        const Ahead a = look(l, -1.5f, speed * 0.9f * view);
        const float room = reaction + speed * (kLaneChangeSeconds + kBarRise) + kRunnerRadius;
        return a.nearest[int(Kind::Dodge)] > 1e8f && a.nearest[int(Kind::Jump)] > room &&
               a.nearest[int(Kind::Gap)] > room && a.nearest[int(Kind::Slide)] > room;
    };
    auto coins = [&](int l) { return look(l, 0, speed * 1.2f).nearest[int(Kind::Coin)]; };
    auto change = [&](int l) {
        swipe(l < lane ? kLeft : kRight);
        busyUntil_ = now + 0.2f;
    };

    if (dodge < speed * 1.1f * view) {
        const int a = lane - 1, b = lane + 1;
        const bool sa = safe(a), sb = safe(b);
        if (sa && sb)
            change(coins(a) <= coins(b) ? a : b);
        else if (sa)
            change(a);
        else if (sb)
            change(b);
        else if (safe(lane - 2) && look(a, 0, dodge + 1).nearest[int(Kind::Dodge)] >= dodge - 0.5f)
            change(a);  // through the next lane before its hurdle comes
        else if (safe(lane + 2) && look(b, 0, dodge + 1).nearest[int(Kind::Dodge)] >= dodge - 0.5f)
            change(b);
        return;
    }
    // Take off as late as is safe, so the landing is as far past the obstacle as it can be.
    auto lateJump = [&](float d, float rise, float fall, float length) {
        const float from = rise * speed + kRunnerRadius;
        return clears(d, from, std::min(from + std::max(1.0f, 0.12f * speed), fall * speed - length - kMargin));
    };
    const bool overBar = lateJump(jump, kBarRise, kBarFall, kBarDepth);
    const bool overGap = lateJump(gap, kGapRise, kGapFall, kGapLength);
    if (overBar || overGap) {
        swipe(kUp);
        // Free again once past it: a slide may then cut the jump short for a bar that follows.
        busyUntil_ = now + (overGap ? gap + kGapLength : jump + kBarDepth) / speed;
        return;
    }
    if (clears(slide, kRunnerRadius, slideUnits - kBarDepth - 4 * kMargin)) {
        swipe(kDown);
        busyUntil_ = now + (slide + kBarDepth) / speed;
        return;
    }
    // Nothing to dodge soon: drift toward coins in a clear lane.
    if (here.nearest[int(Kind::Coin)] < 1e8f || dodge < speed * 1.2f || jump < 1e8f || gap < 1e8f || slide < 1e8f)
        return;
    for (int l : {lane - 1, lane + 1})
        if (safe(l) && coins(l) < speed * 0.8f) {
            change(l);
            return;
        }
}

void Autoplay::frame() {
    decide();
    host_.frame();
}

void Autoplay::decide() {
    engine::Runtime& rt = host_.runtime();
    if (gesture_.active()) {
        gesture_.advance(rt.input());
        return;
    }
    const float now = rt.time().time;
    if (pendingSwipe_) {  // a decided move on its way: nothing new until it is made
        if (now < pendingAt_) return;
        startSwipe(*pendingSwipe_);
        pendingSwipe_.reset();
        gesture_.advance(rt.input());
        return;
    }
    const bool live = GameConstantValues::IsGameStarted && !GameConstantValues::IsPlayerDead;
    if (!live && now >= nextMenuCheck_) {
        nextMenuCheck_ = now + 0.25f;
        menus(rt);
    }
    index(rt);
    if (runner_ && GameConstantValues::IsGameStarted && !GameConstantValues::IsPlayerDead && now >= busyUntil_) {
        if (platform::Settings::current().getInt("Tutorial") == 0)
            tutorial(rt);
        else
            steer(rt);
    }
    if (gesture_.active()) gesture_.advance(rt.input());
}
