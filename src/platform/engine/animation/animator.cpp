/*
 * Plays an AnimatorController's state machine on one object and drives its transforms. Each frame
 * advance() takes in controller changes, moves the playheads, writes the blended pose, fires the
 * clip events passed, then tests transitions and handles the end of a state. Setters only store
 * parameter values; they take effect when the transitions are next tested. Routes and values_ are
 * indexed by the controller's own order, so catchUp() must run before either is used.
 */
#include "platform/engine/animation/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/animation/animation_system.h"
#include "platform/engine/animation/clip_events.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"

namespace engine {

namespace {
// Outlives every call, since currentStateName() returns a reference even when there is no state to
// name.
const std::string kNoState;

const char* typeName(AnimatorParameterType type) {
    switch (type) {
    case AnimatorParameterType::Float: return "float";
    case AnimatorParameterType::Int: return "int";
    case AnimatorParameterType::Bool: return "bool";
    case AnimatorParameterType::Trigger: return "trigger";
    }
    // Reached only by a value outside the enumerators.
    return "?";
}
}  // namespace

// ---- controller and parameters ------------------------------------------------------------

void Animator::setController(AnimatorControllerHandle controller) {
    // Routes point into the controller's transition list, so the handle is replaced and the routes
    // resolved again before anything else can use them.
    controller_ = std::move(controller);
    resolveRoutes();
    rebind();
    if (!controller_) return;
    // Room for the binding now, so an object first shown mid-game binds without allocating.
    size_t channels = 0;
    // Counted per state, so a clip shared by two states counts twice; the reservation is an upper
    // bound.
    for (const AnimatorStateDef& s : controller_->states())
        if (s.clip) channels += s.clip->channels().size();
    mixer_.reserve(controller_->states().size(), channels);
    bindingOfState_.reserve(controller_->states().size());
}

// Turns names into indices so the per-frame tests compare no strings. Condition indices lie in one
// flat list and each route stores where its own begin: routes with two, one and three conditions
// start at 0, 2 and 3.
void Animator::resolveRoutes() {
    routes_.clear();
    conditionParameters_.clear();
    if (!controller_) return;
    revision_ = controller_->revision();
    for (const AnimatorTransition& t : controller_->transitions()) {
        const int from = t.from.empty() ? -1 : controller_->stateIndex(t.from);
        const int to = controller_->stateIndex(t.to);
        // An empty `from` gives -1 on purpose and means any state, so only a named source that was
        // not found counts as unknown.
        if ((!t.from.empty() && from < 0) || to < 0) {
            log("AnimatorController '", controller_->name(), "': transition '", t.from, "' -> '", t.to,
                "' names an unknown state and is ignored");
            continue;
        }
        routes_.push_back({&t, from, to, conditionParameters_.size()});
        for (const AnimatorCondition& c : t.conditions) {
            const int p = controller_->parameterIndex(c.parameter);
            if (p < 0)
                log("AnimatorController '", controller_->name(), "': transition to '", t.to,
                    "' tests unknown parameter '", c.parameter, "' and is never taken");
            // An unknown parameter still takes its slot as -1, which keeps the list in step with
            // the transition's conditions; routeOpen() refuses on it.
            conditionParameters_.push_back(p);
        }
    }
}

void Animator::rebind() {
    bound_ = false;
    restart();
}

// Leaves bound_ alone, so the existing clip bindings are used again. With no controller, or one
// without states, current_ stays at state -1 and advance() does nothing.
void Animator::restart() {
    values_.clear();
    poseDirty_ = true;
    next_ = -1;
    endHandled_ = false;
    current_ = {};
    if (!controller_) return;
    for (const AnimatorParameter& p : controller_->parameters()) values_.push_back(p.defaultValue);
    if (!controller_->states().empty()) current_ = {controller_->defaultState(), 0, true};
}

// Adding to the controller can move its transition list in memory, so the pointers held in routes_
// are good for one revision only. Set parameters, the current state and a running fade all survive
// this.
void Animator::catchUp() {
    if (!controller_ || controller_->revision() == revision_) return;
    resolveRoutes();
    const auto& parameters = controller_->parameters();
    // Parameters are only ever appended, so existing indices still match and just the new tail
    // takes defaults: with 2 values held and 3 parameters defined, only index 2 is added.
    for (size_t i = values_.size(); i < parameters.size(); ++i) values_.push_back(parameters[i].defaultValue);
    bound_ = false;
    // A controller that had no states when it was set starts here once it has some.
    if (current_.state < 0 && !controller_->states().empty()) current_ = {controller_->defaultState(), 0, true};
}

// The type must match exactly, so setBool() on a trigger is refused. Each failure is logged and
// gives -1, on which setters change nothing and getters return false or 0.
int Animator::parameterIndex(std::string_view name, AnimatorParameterType type, const char* operation) const {
    if (!controller_) {
        log("Animator on '", gameObject().name(), "': ", operation, "('", name, "') without a controller");
        return -1;
    }
    const int i = controller_->parameterIndex(name);
    if (i < 0) {
        log("Animator on '", gameObject().name(), "': ", operation, " of unknown parameter '", name, "'");
        return -1;
    }
    const AnimatorParameterType actual = controller_->parameters()[size_t(i)].type;
    if (actual != type) {
        log("Animator on '", gameObject().name(), "': ", operation, " of ", typeName(actual), " parameter '", name,
            "'");
        return -1;
    }
    return i;
}

// The const getters cannot call catchUp(), so a parameter added since then has no slot in values_
// yet and reads as its default.
float Animator::valueOf(int parameter) const {
    const size_t i = size_t(parameter);
    return i < values_.size() ? values_[i] : controller_->parameters()[i].defaultValue;
}

void Animator::setTrigger(std::string_view name) {
    catchUp();
    if (int i = parameterIndex(name, AnimatorParameterType::Trigger, "setTrigger"); i >= 0) values_[size_t(i)] = 1;
}

void Animator::resetTrigger(std::string_view name) {
    catchUp();
    if (int i = parameterIndex(name, AnimatorParameterType::Trigger, "resetTrigger"); i >= 0) values_[size_t(i)] = 0;
}

void Animator::setBool(std::string_view name, bool value) {
    catchUp();
    if (int i = parameterIndex(name, AnimatorParameterType::Bool, "setBool"); i >= 0)
        values_[size_t(i)] = value ? 1.0f : 0.0f;
}

bool Animator::getBool(std::string_view name) const {
    const int i = parameterIndex(name, AnimatorParameterType::Bool, "getBool");
    return i >= 0 && valueOf(i) != 0;
}

void Animator::setFloat(std::string_view name, float value) {
    catchUp();
    if (int i = parameterIndex(name, AnimatorParameterType::Float, "setFloat"); i >= 0) values_[size_t(i)] = value;
}

float Animator::getFloat(std::string_view name) const {
    const int i = parameterIndex(name, AnimatorParameterType::Float, "getFloat");
    return i >= 0 ? valueOf(i) : 0.0f;
}

void Animator::setInteger(std::string_view name, int value) {
    catchUp();
    // All parameters share one float list; whole numbers up to 16,777,216 either way are held
    // exactly.
    if (int i = parameterIndex(name, AnimatorParameterType::Int, "setInteger"); i >= 0)
        values_[size_t(i)] = float(value);
}

int Animator::getInteger(std::string_view name) const {
    const int i = parameterIndex(name, AnimatorParameterType::Int, "getInteger");
    return i >= 0 ? int(valueOf(i)) : 0;
}

// ---- states -------------------------------------------------------------------------------

void Animator::play(std::string_view stateName, float normalizedTime) {
    catchUp();
    const int i = controller_ ? controller_->stateIndex(stateName) : -1;
    if (i < 0) {
        log("Animator on '", gameObject().name(), "': play of unknown state '", stateName, "'");
        return;
    }
    next_ = -1;
    endHandled_ = false;
    poseDirty_ = true;
    // Normalised time becomes seconds: 0.5 in a clip of 0.25 s starts at 0.125. Marked fresh, so
    // an event exactly at that time can fire on the first step.
    current_ = {i, normalizedTime * stateLength(i), true};
}

const std::string& Animator::currentStateName() const {
    if (!controller_ || current_.state < 0) return kNoState;
    return controller_->states()[size_t(current_.state)].name;
}

bool Animator::isInState(std::string_view name) const { return current_.state >= 0 && currentStateName() == name; }

// A state without a clip lasts one second, so its exit time and end action still work. The index
// must be valid and a controller set.
float Animator::stateLength(int state) const {
    const ClipHandle& clip = controller_->states()[size_t(state)].clip;
    return clip ? clip->length() : 1.0f;
}

bool Animator::stateLoops(int state) const { return controller_->states()[size_t(state)].loop; }

float Animator::normalizedTimeOf(const Playback& p) const {
    if (p.state < 0) return 0;
    const float len = stateLength(p.state);
    // A state of zero length counts as finished, which also avoids dividing by zero.
    return len > 0 ? p.time / len : 1.0f;
}

float Animator::currentNormalizedTime() const { return controller_ ? normalizedTimeOf(current_) : 0.0f; }

// ---- transitions --------------------------------------------------------------------------

bool Animator::routeOpen(const Route& route) const {
    const AnimatorTransition& t = *route.def;
    // Without this an any-state transition whose conditions stay true would restart its own target
    // again and again.
    if (route.from < 0 && !t.canTransitionToSelf && route.to == current_.state) return false;
    if (t.hasExitTime) {
        const float n = normalizedTimeOf(current_);
        const bool loops = stateLoops(current_.state);
        // In a looping state an exit time below 1 is compared with the current pass only: at 1.25
        // an exit time of 0.5 is not reached, at 1.5 it is.
        const float reached = loops && t.exitTime < 1 ? n - std::floor(n) : n;
        if (reached < t.exitTime) return false;
    }
    // All conditions must hold. With none, the exit time alone decides, and without that the route
    // is open at once.
    for (size_t k = 0; k < t.conditions.size(); ++k) {
        const int p = conditionParameters_[route.firstCondition + k];
        if (p < 0) return false;
        const AnimatorCondition& c = t.conditions[k];
        const float v = values_[size_t(p)];
        bool holds = false;
        switch (c.mode) {
        case ConditionMode::If: holds = v != 0; break;
        case ConditionMode::IfNot: holds = v == 0; break;
        case ConditionMode::Greater: holds = v > c.threshold; break;
        case ConditionMode::Less: holds = v < c.threshold; break;
        case ConditionMode::Equals: holds = v == c.threshold; break;
        case ConditionMode::NotEqual: holds = v != c.threshold; break;
        }
        if (!holds) return false;
    }
    return true;
}

void Animator::evaluateTransitions() {
    // A running fade is not interrupted. Triggers set meanwhile stay set and are tested when it
    // has ended.
    if (next_ >= 0 || current_.state < 0) return;
    // Transitions from any state come first, then those of the current state, in order.
    for (int pass = 0; pass < 2; ++pass) {
        for (const Route& route : routes_) {
            if ((pass == 0) != (route.from < 0)) continue;
            if (pass == 1 && route.from != current_.state) continue;
            if (!routeOpen(route)) continue;
            // Triggers are used up only by the transition taken, so one that opens no route stays
            // set. Indices here are valid because routeOpen() refuses a route with an unknown
            // parameter.
            for (size_t k = 0; k < route.def->conditions.size(); ++k) {
                const int p = conditionParameters_[route.firstCondition + k];
                if (controller_->parameters()[size_t(p)].type == AnimatorParameterType::Trigger) values_[size_t(p)] = 0;
            }
            enter(route.to, route.def->duration);
            return;
        }
    }
}

void Animator::enter(int state, float duration) {
    endHandled_ = false;
    poseDirty_ = true;
    // Without a fade the state is replaced at once. Its first step and pose come on the next
    // advance(), which poseDirty_ forces even at speed 0.
    if (duration <= 0) {
        current_ = {state, 0, true};
        next_ = -1;
        return;
    }
    // During a fade current_ remains the source state; the target plays beside it in nextPlayback_
    // until advance() promotes it.
    nextPlayback_ = {state, 0, true};
    next_ = state;
    transitionTime_ = 0;
    transitionLength_ = duration;
}

// ---- frame --------------------------------------------------------------------------------

void Animator::bindAll() {
    mixer_.clear();
    bindingOfState_.clear();
    // One entry per state in the controller's order, -1 where there is no clip, so a state index
    // works directly as an index here.
    if (controller_)
        for (const AnimatorStateDef& s : controller_->states())
            bindingOfState_.push_back(s.clip ? mixer_.bind(transform(), *s.clip) : -1);
    bound_ = true;
    poseDirty_ = true;
}

void Animator::step(Playback& p, float dt) {
    const AnimatorStateDef& def = controller_->states()[size_t(p.state)];
    p.eventsPending = true;
    p.eventsFromStart = p.fresh;
    p.fresh = false;
    // Folded before the move and not after, so the event span can run past the loop's end: in a 1
    // s loop, 0.9 plus a step of 0.2 gives the span 0.9 to 1.1.
    if (def.loop) p.time = foldRunningTime(p.time, stateLength(p.state), WrapMode::Loop);
    p.eventsFrom = p.time;
    p.time += dt * def.speed;
    // Stops at either end, so a negative speed rests at 0 and finishState() can rely on the time
    // reaching the length.
    if (!def.loop) p.time = std::clamp(p.time, 0.0f, stateLength(p.state));
    p.eventsTo = p.time;
}

void Animator::writePose() {
    // The share of the state being faded in: 0.1 s into a 0.4 s fade it is 0.25, leaving 0.75 for
    // the current one.
    const float blend = next_ >= 0 && transitionLength_ > 0 ? std::min(transitionTime_ / transitionLength_, 1.0f) : 0;
    mixer_.begin();
    auto add = [&](const Playback& p, float weight) {
        const int binding = bindingOfState_[size_t(p.state)];
        if (binding < 0) return;
        const WrapMode mode = stateLoops(p.state) ? WrapMode::Loop : WrapMode::ClampForever;
        mixer_.add(binding, wrapTime(p.time, stateLength(p.state), mode).time, weight);
    };
    add(current_, 1 - blend);
    if (next_ >= 0) add(nextPlayback_, blend);
    mixer_.apply();
    poseDirty_ = false;
}

void Animator::fireEvents(Playback& p) {
    if (!p.eventsPending) return;
    // Cleared before any handler runs, so the same span cannot fire twice.
    p.eventsPending = false;
    // Copies the handle, since a handler may replace the controller that holds the clip.
    const ClipHandle clip = controller_->states()[size_t(p.state)].clip;
    if (!clip || clip->events().empty()) return;
    const WrapMode mode = stateLoops(p.state) ? WrapMode::Loop : WrapMode::Once;
    fireClipEvents(gameObject(), *clip, p.eventsFrom, p.eventsTo, mode, p.eventsFromStart);
}

void Animator::finishState() {
    // Runs after evaluateTransitions(), so a transition that leaves the state at its end wins over
    // the end action.
    if (next_ >= 0 || endHandled_ || current_.state < 0) return;
    const AnimatorStateDef& def = controller_->states()[size_t(current_.state)];
    if (def.loop || current_.time < stateLength(current_.state)) return;
    // Set before the action, so that a restart() the action brings about can clear it again and
    // not be overwritten.
    endHandled_ = true;
    switch (def.endAction) {
    case StateEndAction::None: break;
    case StateEndAction::DeactivateObject: gameObject().setActive(false); break;
    case StateEndAction::DestroyObject: runtime().destroy(gameObject()); break;
    }
}

void Animator::advance(float dt) {
    catchUp();
    if (!controller_ || current_.state < 0) return;
    if (!bound_) bindAll();
    // Both the animator's speed and, in step(), the state's own speed scale the time.
    const float rate = dt * speed;
    if (rate == 0 && !poseDirty_) {
        // Frozen: nothing moves, so the game's own writes to the transforms stand.
        evaluateTransitions();
        return;
    }
    const AnimatorControllerHandle held = controller_;  // handlers may swap the controller
    step(current_, rate);
    if (next_ >= 0) {
        step(nextPlayback_, rate);
        // Playing backwards does not undo a fade; it just stops progressing.
        transitionTime_ += std::max(rate, 0.0f);
    }
    // Written before the events fire, so handlers see this frame's pose and what they write to the
    // transforms comes after it.
    writePose();
    // Event handlers may change this animator or switch its object off; stop if they did.
    const int entered = next_;
    fireEvents(current_);
    // Skipped if a handler ended or changed the fade, as play() does.
    if (next_ >= 0 && next_ == entered) fireEvents(nextPlayback_);
    if (controller_ != held || !isActiveAndEnabled()) return;
    if (next_ >= 0 && transitionTime_ >= transitionLength_) {
        // The target keeps the time it has already played, so the pose does not jump when the fade
        // ends.
        current_ = nextPlayback_;
        next_ = -1;
    }
    evaluateTransitions();
    finishState();
}

// ---- life ---------------------------------------------------------------------------------

void Animator::Awake() { bound_ = false; }

// No restart is needed here, as OnDisable() has already done it. If enabled during the animation
// update, the first advance comes a frame later.
void Animator::OnEnable() { runtime().system<AnimationSystem>().add(*this); }

// Disabled (or switched off with its object), the animator keeps its pose on screen and starts
// over from the default state when it runs again.
void Animator::OnDisable() {
    // Looks the system up without requiring it; with none there is no list to leave.
    if (auto* system = runtime().findSystem<AnimationSystem>()) system->remove(*this);
    restart();
}

}  // namespace engine
