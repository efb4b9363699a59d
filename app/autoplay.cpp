#include "autoplay.h"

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

using engine::vec2;

namespace {

constexpr float kLaneWidth = 1.25f;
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

void Autoplay::swipe(vec2 direction) {
    const engine::ScreenInfo& screen = host_.runtime().screen();
    const vec2 centre(float(screen.width) * 0.5f, float(screen.height) * 0.4f);
    gesture_.start(centre, direction * (float(std::min(screen.width, screen.height)) * 0.3f), 4);
}

void Autoplay::collect(engine::Transform& node) {
    const engine::GameObject& o = node.gameObject();
    const std::string& name = o.name();
    if (name == "Coin" || name == "Apple" || name == "Carrot") {
        things_.push_back({&node, Kind::Coin});
        return;
    }
    if (o.compareTag("Hurdle") || o.compareTag("Tut") || o.compareTag("Water")) {
        if (name == "LowBar" || name == "Trunk" || name == "Water")
            things_.push_back({&node, Kind::Jump});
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
    runner_ = nullptr;
    engine::GameObject* track = rt.findAnywhere("Track");
    engine::GameObject* runner = rt.findAnywhere("Unicorn");
    if (!track || !runner) return;
    track_ = &track->transform();
    runner_ = &runner->transform();
    collect(track->transform());
    indexedRuntime_ = &rt;
}

Autoplay::Ahead Autoplay::look(int lane, float from, float to) const {
    Ahead ahead;
    const float runnerZ = runner_->position().z;
    for (const Thing& t : things_) {
        engine::Transform* tr = t.transform.get();
        if (!tr || !tr->gameObject().activeInHierarchy()) continue;
        const engine::vec3 p = tr->position();
        Kind kind = t.kind;
        float nearEdge = p.z - 0.5f;
        const std::string& name = tr->gameObject().name();
        if (name == "Trunk") {
            if (p.y > 0.6f) continue;  // still standing beside the track
        } else if (name == "Water") {
            nearEdge = p.z - 1.75f;
        } else if (name == "Pit") {
            kind = Kind::Dodge;
            nearEdge = p.z - 3;
        } else if (name == "Body") {
            nearEdge = p.z - 1.25f;
        }
        if (laneOf(p.x) != lane) continue;
        const float d = nearEdge - runnerZ;
        if (d < from || d > to) continue;
        float& slot = ahead.nearest[int(kind)];
        if (d < slot) slot = d;
    }
    return ahead;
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
    const bool blocked = ahead.nearest[int(Kind::Jump)] < 1e8f || ahead.nearest[int(Kind::Slide)] < 1e8f ||
                         ahead.nearest[int(Kind::Dodge)] < 1e8f;
    if (!blocked) return;
    swipe(move);
    busyUntil_ = rt.time().time + (sideways ? 0.3f : 0.7f);
}

void Autoplay::steer(engine::Runtime& rt) {
    using GCV = GameConstantValues;
    const float now = rt.time().time;
    const float speed = 24 * GCV::GameSpeed;  // units per second the track slides
    const int lane = laneOf(runner_->position().x);
    const Ahead here = look(lane, 0.3f, speed * 1.2f);
    const float dodge = here.nearest[int(Kind::Dodge)];
    const float jump = here.nearest[int(Kind::Jump)];
    const float slide = here.nearest[int(Kind::Slide)];

    // A lane is safe to move into when nothing there needs dodging soon and any bar is far
    // enough to jump or slide once the move is done.
    auto safe = [&](int l) {
        if (l < -1 || l > 1) return false;
        const Ahead a = look(l, -1.5f, speed * 0.9f);
        return a.nearest[int(Kind::Dodge)] > 1e8f && a.nearest[int(Kind::Jump)] > speed * 0.3f &&
               a.nearest[int(Kind::Slide)] > speed * 0.3f;
    };
    auto coins = [&](int l) { return look(l, 0, speed * 1.2f).nearest[int(Kind::Coin)]; };
    auto change = [&](int l) {
        swipe(l < lane ? kLeft : kRight);
        busyUntil_ = now + 0.2f;
    };

    if (dodge < speed * 0.75f) {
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
    if (jump < speed * 0.33f && jump > 0.3f) {
        swipe(kUp);
        busyUntil_ = now + 0.65f;
        return;
    }
    if (slide < speed * 0.33f && slide > 0.3f) {
        swipe(kDown);
        busyUntil_ = now + 0.6f;
        return;
    }
    // Nothing to dodge soon: drift toward coins in a clear lane.
    if (here.nearest[int(Kind::Coin)] < 1e8f || dodge < speed * 1.2f || jump < 1e8f || slide < 1e8f) return;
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
