#include "autoplay_sight.h"

#include <cmath>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/physics/collider.h"
#include "platform/engine/runtime.h"
#include "platform/engine/transform.h"
#include "track/patch_detailing.h"
#include "track/unicorn_moving_hurdle.h"

namespace autoplay {

namespace {

constexpr float kLaneWidth = 1.25f;
constexpr float kRunnerRadius = 0.3f;
// A tree still standing beside its lane falls across it before the runner gets there; lying,
// its trunk is this high.
constexpr float kFallenTreeTop = 0.45f, kTreeHalfDepth = 0.2f;
// A magnet or score booster is worth a line of coins to the bot.
constexpr int kPowerUpWorth = 6;
// How far beyond its ends a patch's content may reach (a coin line, a tree's fall).
constexpr float kPatchSpill = 10;

int laneOf(float x) { return int(std::lround(x / kLaneWidth)) + 1; }

}  // namespace

void TrackSight::collect(engine::Transform& node) {
    engine::GameObject& o = node.gameObject();
    const std::string& name = o.name();
    if (name == "Coin" || name == "Apple" || name == "Carrot") {
        things_.push_back({&node, nullptr, Kind::Coin, Need::Dodge, nullptr});
        return;
    }
    if (name == "MagnetPickup" || name == "BoosterPickup") {
        things_.push_back({&node, nullptr, Kind::PowerUp, Need::Dodge, nullptr});
        return;
    }
    if (name == "FallingTree") {
        things_.push_back({&node, nullptr, Kind::Tree, Need::Jump, nullptr});
        return;
    }
    if (auto* mover = o.getComponent<UnicornMovingHurdle>()) {
        // The cart's body is what touches; the holder is what drives.
        if (engine::Transform* body = node.find("Cart/Body"))
            things_.push_back({body, body->gameObject().getComponent<engine::Collider>(), Kind::Mover, Need::Dodge, mover});
        return;
    }
    if (o.compareTag("Hurdle") || o.compareTag("Tut") || o.compareTag("Water")) {
        if (auto* collider = o.getComponent<engine::Collider>()) {
            const Need need = name == "LowBar" || name == "Water" ? Need::Jump : name == "HighBar" ? Need::Slide : Need::Dodge;
            things_.push_back({&node, collider, Kind::Obstacle, need, nullptr});
        }
    }
    for (engine::Transform* child : node.children()) collect(*child);
}

bool TrackSight::index(engine::Runtime& rt) {
    if (indexed_ == &rt && track_) return true;
    things_.clear();
    indexed_ = nullptr;
    groups_.clear();
    engine::GameObject* track = rt.findAnywhere("Track");
    if (!track) return false;
    track_ = &track->transform();
    for (engine::Transform* child : track_->children()) {
        const size_t begin = things_.size();
        collect(*child);
        groups_.push_back({&child->gameObject(), child->gameObject().getComponent<PatchDetailing>(), begin, things_.size()});
    }
    indexed_ = &rt;
    return true;
}

void TrackSight::look(float runnerZ, float speed, float moverScale, float horizon, Sight& sight) const {
    sight.clear(horizon);
    if (speed <= 0) return;
    const float reach = speed * horizon + 40;  // a mover covers ground of its own
    for (const Group& group : groups_) {
        // A patch waiting in the pool, or one whose content lies wholly out of reach (a mover
        // only starts toward the runner once near), holds nothing in sight but a coin on its way
        // to the magnet, which has left it.
        bool loose = true;
        if (const engine::GameObject* root = group.root.get(); root && root->activeInHierarchy()) {
            const PatchDetailing* patch = group.patch.get();
            const float from = patch ? root->transform().position().z - runnerZ : 0;
            loose = patch && (from + patch->PatchLength + kPatchSpill < -6 || from - kPatchSpill > reach);
        }
        lookAt(group.begin, group.end, loose, runnerZ, speed, moverScale, horizon, reach, sight);
    }
}

void TrackSight::lookAt(size_t begin, size_t end, bool looseOnly, float runnerZ, float speed, float moverScale,
                        float horizon, float reach, Sight& sight) const {
    for (size_t i = begin; i < end; ++i) {
        const Thing& t = things_[i];
        const engine::Transform* tr = t.transform.get();
        if (looseOnly && (t.kind != Kind::Coin || !tr || tr->parent())) continue;
        if (!tr || !tr->gameObject().activeInHierarchy()) continue;
        const engine::vec3 p = tr->position();
        if (p.z - runnerZ > reach || p.z - runnerZ < -6) continue;
        const int lane = laneOf(p.x);
        if (t.kind == Kind::Coin || t.kind == Kind::PowerUp) {
            if (const float at = (p.z - runnerZ) / speed; at >= 0 && at <= horizon)
                sight.addCoin(lane, at, t.kind == Kind::PowerUp ? kPowerUpWorth : 1);
            continue;
        }
        Meeting m;
        m.need = t.need;
        m.id = tr;
        float near = p.z - kTreeHalfDepth, far = p.z + kTreeHalfDepth;
        if (t.kind == Kind::Tree) {
            m.top = kFallenTreeTop;
        } else {
            const engine::Collider* c = t.collider.get();
            if (!c) continue;
            const engine::Bounds b = c->bounds();
            near = b.min().z, far = b.max().z;
            m.top = b.max().y;
        }
        near -= runnerZ + kRunnerRadius;
        far += kRunnerRadius - runnerZ;
        if (far < 0) continue;
        m.enter = std::max(0.f, near) / speed;
        m.leave = far / speed;
        if (const UnicornMovingHurdle* mover = t.mover.get()) {
            // It starts toward the runner once within its range, then closes at both speeds.
            const float closing = speed + std::abs(mover->SpeedMove) * moverScale;
            const float wait = std::max(0.f, mover->transform().position().z - runnerZ - mover->MoveRange) / speed;
            auto meet = [&](float d) { return d <= speed * wait ? d / speed : wait + (d - speed * wait) / closing; };
            m.enter = meet(std::max(0.f, near));
            m.leave = meet(far);
        }
        if (m.enter <= horizon) sight.add(lane, m);
    }
}

}  // namespace autoplay
