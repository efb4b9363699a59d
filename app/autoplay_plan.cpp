#include "autoplay_plan.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace autoplay {

void Sight::clear(float seconds) {
    for (Lane& l : lanes) l.count = l.coinCount = 0;
    horizon = seconds;
}

void Sight::add(int lane, const Meeting& m) {
    if (lane < 0 || lane >= kLanes) return;
    Lane& l = lanes[size_t(lane)];
    if (l.count == kMaxMeetings) {
        if (m.enter >= l.meetings[size_t(l.count - 1)].enter) return;  // the farthest goes
        --l.count;
    }
    int at = l.count++;
    for (; at > 0 && l.meetings[size_t(at - 1)].enter > m.enter; --at) l.meetings[size_t(at)] = l.meetings[size_t(at - 1)];
    l.meetings[size_t(at)] = m;
}

void Sight::addCoin(int lane, float at, int worth) {
    if (lane < 0 || lane >= kLanes) return;
    Lane& l = lanes[size_t(lane)];
    if (l.coinCount < kMaxCoins) l.coins[size_t(l.coinCount++)] = {at, worth};
}

float RunnerMoves::above(float height) const {
    if (height <= 0) return 0;
    if (height >= jumpHeight) return 1e9f;
    return (std::exp(height * jumpSlowing / jumpSpeed) - 1) / jumpSlowing;
}

float RunnerMoves::until(float height) const {
    if (height >= jumpHeight) return 0;
    const float top = (std::exp(jumpHeight * jumpSlowing / jumpSpeed) - 1) / jumpSlowing + hover;
    const float drop = jumpHeight - std::max(0.f, height);
    return top + (std::sqrt(fallPush * fallPush + 2 * gravity * drop) - fallPush) / gravity;
}

namespace {

// The plan runs on slots of game time; a slot is one physics step.
constexpr float kSlot = 0.02f;
constexpr int kMaxSlots = 160;
// kHeld: a bar the present slide passes under, which a lane change (standing the runner up) meets.
enum Flag : uint8_t { kDeadly = 1, kJump = 2, kSlide = 4, kHeld = 8 };
constexpr float kMoveMargin = 0.04f;
// What the plan weighs: a death far more than anything, then a jump or slide (a way round is
// surer), a lane change, a coin and, a little, being out of the middle lane.
constexpr float kDeath = 1000, kTightMove = 2, kMove = 0.5f, kChange = 0.3f, kCoin = 0.1f, kSide = 0.002f;
// A jump with less room than this after the landing of the one before is tight.
constexpr float kRoom = 0.1f;

struct Grid {
    int slots = 0;
    uint8_t flags[kLanes][kMaxSlots] = {};
    uint8_t coins[kLanes][kMaxSlots] = {};
    float moves[kLanes][kMaxSlots] = {};  // what the jumps and slides that start at each slot cost
    // Running counts of slots with deadly obstacles and with any obstacle, for any-in-range
    // questions: count[kind][lane][k] over slots < k.
    enum Kind { kAnyDeadly, kAnything };
    uint16_t count[2][kLanes][kMaxSlots + 1] = {};
    // The earliest moment a swipe for a jump or slide still ahead at slot k has to take effect.
    float firstAct[kLanes][kMaxSlots + 1] = {};
    int heldUntil[kLanes] = {};  // the slot after the last one with a held bar
    // The slots in which staying in a lane weighs anything (a death, a coin, a move), bit k%64 of
    // word k/64: keeping to a lane skips the others.
    static constexpr int kWords = (kMaxSlots + 63) / 64;
    uint64_t weighs[kLanes][kWords] = {};

    bool any(Kind kind, int lane, int from, int to) const {
        from = std::clamp(from, 0, slots);
        to = std::clamp(to, 0, slots);
        return from < to && count[kind][lane][to] > count[kind][lane][from];
    }
    // The last slot in [from, to) that weighs anything in `lane`, or -1.
    int lastWeighing(int lane, int from, int to) const {
        for (int word = (to - 1) >> 6; to > from && word >= (from >> 6); --word) {
            uint64_t bits = weighs[lane][word];
            if (const int top = to - 1 - word * 64; top < 63) bits &= (uint64_t(2) << top) - 1;
            if (const int bottom = from - word * 64; bottom > 0) bits &= ~((uint64_t(1) << bottom) - 1);
            if (bits) return word * 64 + 63 - std::countl_zero(bits);
        }
        return -1;
    }
};

int slotOf(float seconds) { return int(std::floor(seconds / kSlot)); }
int slotsIn(float seconds) { return std::max(1, int(std::ceil(seconds / kSlot - 1e-4f))); }

void fill(Grid& g, const Sight& sight, float margin) {
    g.slots = std::clamp(slotsIn(sight.horizon), 1, kMaxSlots);
    for (int l = 0; l < kLanes; ++l) {
        const Sight::Lane& lane = sight.lanes[size_t(l)];
        for (int i = 0; i < lane.count; ++i) {
            const Meeting& m = lane.meetings[size_t(i)];
            // What the present jump clears is no obstacle; a bar the present slide passes under is held.
            if (m.covered && m.need != Need::Slide) continue;
            const uint8_t flag = m.covered ? kHeld : m.need == Need::Dodge ? kDeadly : m.need == Need::Jump ? kJump : kSlide;
            if (const int k = slotOf(m.enter); (flag & (kJump | kSlide)) && k < g.slots) g.moves[l][k] += m.tight ? kTightMove : kMove;
            const int from = std::max(0, slotOf(m.enter - margin)), to = std::min(g.slots, slotOf(m.leave + margin) + 1);
            for (int k = from; k < to; ++k) g.flags[l][k] |= flag;
            if (flag == kHeld) g.heldUntil[l] = std::max(g.heldUntil[l], to);
        }
        for (int i = 0; i < lane.coinCount; ++i)
            if (const int k = slotOf(lane.coins[size_t(i)].at); k >= 0 && k < g.slots)
                g.coins[l][k] = uint8_t(std::min(255, g.coins[l][k] + lane.coins[size_t(i)].worth));
        for (int k = 0; k < g.slots; ++k) {
            if ((g.flags[l][k] & kDeadly) || g.coins[l][k] || g.moves[l][k] != 0) g.weighs[l][k >> 6] |= uint64_t(1) << (k & 63);
            g.count[Grid::kAnyDeadly][l][k + 1] = uint16_t(g.count[Grid::kAnyDeadly][l][k] + ((g.flags[l][k] & kDeadly) != 0));
            g.count[Grid::kAnything][l][k + 1] = uint16_t(g.count[Grid::kAnything][l][k] + (g.flags[l][k] != 0));
        }
        std::fill(std::begin(g.firstAct[l]), std::end(g.firstAct[l]), 1e9f);
        for (int i = 0; i < lane.count; ++i) {
            const Meeting& m = lane.meetings[size_t(i)];
            if (m.need == Need::Dodge || m.covered) continue;
            for (int k = 0, end = std::min(g.slots, slotOf(m.leave - 1e-4f)); k <= end; ++k)
                g.firstAct[l][k] = std::min(g.firstAct[l][k], m.act);
        }
    }
}

}  // namespace

LanePlan planLanes(const Sight& sight, int lane, const RunnerMoves& moves, const PlanOptions& options) {
    Grid g;
    fill(g, sight, options.margin);
    const int K = g.slots;
    const int first = std::min(K, slotsIn(options.arrival));
    // A lane change started at slot k keeps touching the old lane for `leave` slots, touches the
    // new one from `reach` slots on and is done after `done`.
    const int leave = slotsIn(moves.leavesOld + options.margin), reach = std::max(0, slotOf(moves.touchesNew - options.margin));
    const int done = slotsIn(moves.laneChange);
    // Once settled, the next move waits for the next decision and then takes `first` slots to arrive.
    const int settled = first + slotsIn(options.rethink);
    auto death = [&](int k) { return kDeath + float(K - k); };  // the later, the less bad
    std::array<std::array<float, kLanes>, kMaxSlots + 1> best{};  // from settled in a lane at slot k
    auto stay = [&](int k, int l) {
        return (g.flags[l][k] & kDeadly) ? death(k)
                                         : best[size_t(k + 1)][size_t(l)] - kCoin * float(g.coins[l][k]) +
                                               g.moves[l][k] + (l != 1 ? kSide : 0);
    };
    // Keeping to lane l from slot k until slot `end`, then what costs `then`.
    auto along = [&](int k, int l, int end, float then) {
        for (int i = g.lastWeighing(l, k, end); i >= 0; i = g.lastWeighing(l, k, i))
            then = (g.flags[l][i] & kDeadly) ? death(i) : then - kCoin * float(g.coins[l][i]) + g.moves[l][i];
        return then;
    };
    // Keeping to lane l from slot k for n slots, then the best from there.
    auto keep = [&](int k, int l, int n) {
        const int end = std::min(K, k + n);
        return along(k, l, end, best[size_t(end)][size_t(l)]);
    };
    // A lane change into lane `to` begun at slot k, from either side: what it and the rest cost.
    auto arrive = [&](int k, int to) {
        if (g.any(Grid::kAnything, to, k + reach, k + done) || k + reach < g.heldUntil[to])
            return death(k + reach);  // coming into the new lane as something there passes, or standing under a bar
        if (g.firstAct[to][std::min(K, k + reach)] < float(k) * kSlot + options.swipeGap)
            return death(k + reach);  // no time left to swipe for a jump or slide in the new lane
        return keep(k + done, to, settled) + kChange;
    };
    // A lane change from lane l to `to` begun at slot k; `arriving`, when given, keeps what
    // arriving in each lane costs, for both of its neighbours.
    auto change = [&](int k, int l, int to, float* arriving) {
        if (to < 0 || to >= kLanes) return 2 * kDeath;
        if (g.any(Grid::kAnything, l, k, k + leave)) return death(k);  // still in the old lane as something there passes
        if (!arriving) return arrive(k, to);
        if (std::isnan(arriving[to])) arriving[to] = arrive(k, to);
        return arriving[to];
    };
    for (int k = K - 1; k >= 0; --k) {
        float arriving[kLanes] = {NAN, NAN, NAN};
        for (int l = 0; l < kLanes; ++l) {
            float c = stay(k, l);
            if (k >= first) c = std::min({c, change(k, l, l - 1, arriving), change(k, l, l + 1, arriving)});
            best[size_t(k)][size_t(l)] = c;
        }
    }

    // Keeping to the lane now means keeping to it until the next decision; a change that has to
    // start before that decision's moves can arrive is timed now.
    LanePlan plan;
    const int next = std::min(K, first + slotsIn(options.rethink));
    float chosen = keep(first, lane, next - first);
    for (int k = first; k < next; ++k)
        for (int to : {lane - 1, lane + 1})
            if (const float c = along(first, lane, k, change(k, lane, to, nullptr)); c < chosen) {  // a tie keeps the lane
                chosen = c;
                plan.move = to - lane;
                plan.at = k > first ? float(k) * kSlot : 0;
            }
    plan.safe = chosen < kDeath && !g.any(Grid::kAnyDeadly, lane, 0, first);
    return plan;
}

bool clears(const RunnerMoves& moves, float at, const Meeting& m) {
    return at + moves.above(m.top) <= m.enter && at + moves.until(m.top) >= m.leave;
}

void planMoves(Sight& sight, const RunnerMoves& moves, const RunnerState& runner, float settle, float swipeGap,
               int runnerLane, float elsewhere, float perLane) {
    for (int l = 0; l < kLanes; ++l) {
        Sight::Lane& lane = sight.lanes[size_t(l)];
        const int away = std::abs(l - runnerLane);
        const float from = away == 0 ? 0 : elsewhere + float(away - 1) * perLane;
        // The jump or slide the runner is in as the lane goes by, and when what the jump
        // clears has passed. A lane change stands a sliding runner up, so its slide covers
        // nothing in another lane; its jump goes on.
        float jumpAt = runner.jumpedAt, slideAt = away == 0 ? runner.slidAt : RunnerState::kNone, cleared = 0;
        for (int i = 0; i < lane.count; ++i) {
            Meeting& m = lane.meetings[size_t(i)];
            if (m.need == Need::Dodge) continue;
            // What passes before the runner can be in the lane, only the present jump clears.
            if (m.enter < from) {
                m.covered = m.need == Need::Jump && clears(moves, runner.jumpedAt, m);
                continue;
            }
            const Meeting* next = nullptr;
            for (int j = i + 1; j < lane.count && !next; ++j)
                if (lane.meetings[size_t(j)].need != Need::Dodge) next = &lane.meetings[size_t(j)];
            if (m.need == Need::Slide) {
                m.covered = slideAt <= m.enter && slideAt + moves.slide >= m.leave;
                if (m.covered) continue;
                const float at = takeOffTime(m, next, moves, std::max(0.f, slideAt + moves.slide));
                if (at > m.enter - kMoveMargin) {
                    m.need = Need::Dodge;
                    continue;
                }
                m.act = slideAt = at;
                jumpAt = RunnerState::kNone;  // a slide cuts any jump short
                continue;
            }
            m.covered = clears(moves, jumpAt, m);
            if (m.covered) {
                cleared = std::max(cleared, m.leave);
                continue;
            }
            const float latest = m.enter - moves.above(m.top) - kMoveMargin;
            float earliest = std::max(0.f, jumpAt + moves.landing() + settle);
            // Taking off soon after landing from the jump before leaves little room.
            m.tight = jumpAt > RunnerState::kNone && latest - earliest < kRoom;
            if (earliest > latest && jumpAt > RunnerState::kNone) {
                m.cut = true;
                m.act = std::max(0.f, cleared + 0.03f);
                earliest = m.act + swipeGap;
            }
            if (earliest > latest) {
                m.need = Need::Dodge;
                continue;
            }
            jumpAt = takeOffTime(m, next, moves, earliest);
            if (!m.cut) m.act = jumpAt;
            slideAt = RunnerState::kNone;  // a jump stands the runner up
            cleared = m.leave;
        }
    }
}

namespace {

// The span of moments at which a jump or slide for `m` can take effect and clear it: not so early
// that it comes down (or stands up) on it, not so late that it meets it on the way up (or down),
// kept off either end by the frame a swipe lands in and the frame the runner's move shows in.
struct Window {
    float from, to;
};
Window clearingWindow(const Meeting& m, const RunnerMoves& moves) {
    Window w = m.need == Need::Slide ? Window{m.leave - moves.slide, m.enter}
                                     : Window{m.leave - moves.until(m.top), m.enter - moves.above(m.top)};
    if (w.to - w.from > 2 * kMoveMargin) return {w.from + kMoveMargin, w.to - kMoveMargin};
    const float middle = 0.5f * (w.from + w.to);
    return {middle, middle};
}

}  // namespace

float takeOffTime(const Meeting& first, const Meeting* next, const RunnerMoves& moves, float earliest) {
    const Window w = clearingWindow(first, moves);
    float at = w.to - 0.4f * (w.to - w.from);
    if (next && first.need == Need::Jump && next->need == Need::Jump) {
        // One jump over both where it can be (a gap and the bar just after it, late in a run),
        // else down again in time to take off for the next.
        const Window n = clearingWindow(*next, moves);
        const float from = std::max({w.from, n.from, earliest}), to = std::min(w.to, n.to);
        if (from <= to) return to - 0.4f * (to - from);
        const float nextLatest = next->enter - moves.above(next->top);
        at = std::min(at, nextLatest - moves.landing() - 0.03f);
    }
    // A slide that can cover a second bar too does.
    if (next && first.need == Need::Slide && next->need == Need::Slide && next->leave - moves.slide <= w.to)
        at = std::max(at, next->leave - moves.slide + 0.02f);
    return std::max(std::clamp(at, w.from, w.to), earliest);
}

}  // namespace autoplay
