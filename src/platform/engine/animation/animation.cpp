/*
 * Plays named clips on an object and blends them into one pose. Play calls just change the states
 * and the queue; advance then moves fades and times, writes the pose through the mixer, stops
 * ended clips, starts a queued one and fires events, in that order. The queue holds indices into
 * the states, so removing a state must renumber it. Mixer bindings are made lazily: a change of
 * clips clears bound_, and the next advance or sample binds again.
 */
#include "platform/engine/animation/animation.h"

#include <algorithm>

#include "platform/engine/animation/animation_system.h"
#include "platform/engine/animation/clip_events.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"

namespace engine {

// time is not wrapped here, so 3 s into a 2 s clip reads 1.5; an empty clip reads 0.
float AnimationState::normalizedTime() const {
    const float len = length();
    return len > 0 ? time / len : 0;
}

// ---- clips --------------------------------------------------------------------------------

void Animation::addClip(ClipHandle clip, std::string name) {
    if (!clip) {
        log("Animation on '", gameObject().name(), "': addClip without a clip was ignored");
        return;
    }
    if (name.empty()) name = clip->name();
    if (name.empty()) {
        log("Animation on '", gameObject().name(), "': addClip needs a name for an unnamed clip");
        return;
    }
    bound_ = false;
    if (int i = indexOf(name); i >= 0) {
        // The replaced state keeps its index, so queued entries stay valid, and its speed and wrap
        // mode carry over to the new clip.
        stopState(states_[size_t(i)]);
        states_[size_t(i)].clip_ = std::move(clip);
    } else {
        AnimationState s;
        s.name_ = std::move(name);
        // The clip's own wrap mode wins; the player's is used when the clip has none.
        s.wrapMode = clip->wrapMode() != WrapMode::Default ? clip->wrapMode() : wrapMode_;
        s.clip_ = std::move(clip);
        states_.push_back(std::move(s));
        queue_.reserve(states_.size());
    }
    // Room for the binding now, so a pooled object first shown mid-game binds without allocating.
    size_t channels = 0;
    for (const AnimationState& s : states_) channels += s.clip_->channels().size();
    mixer_.reserve(states_.size(), channels);
}

void Animation::removeClip(std::string_view name) {
    const int i = indexOf(name);
    if (i < 0) return;
    states_.erase(states_.begin() + i);
    // With 0, 1, 2 queued, removing state 1 leaves 0, 1: its own entry goes and the higher index
    // moves down.
    std::erase(queue_, i);
    for (int& q : queue_)
        if (q > i) --q;
    bound_ = false;
}

int Animation::indexOf(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name_ == name) return int(i);
    return -1;
}

int Animation::require(std::string_view name, const char* operation) {
    const int i = indexOf(name);
    if (i < 0) log("Animation on '", gameObject().name(), "': ", operation, " of unknown clip '", name, "'");
    return i;
}

// The pointer leads into states_, so do not keep it across a removeClip: it may dangle or name
// another clip.
AnimationState* Animation::state(std::string_view name) {
    const int i = require(name, "state");
    return i < 0 ? nullptr : &states_[size_t(i)];
}

// Overwrites modes set on single states, and is the fallback for clips added later.
void Animation::setWrapMode(WrapMode mode) {
    wrapMode_ = mode;
    for (AnimationState& s : states_) s.wrapMode = mode;
}

WrapMode Animation::modeOf(const AnimationState& s) const {
    return s.wrapMode == WrapMode::Default ? WrapMode::Once : s.wrapMode;
}

// ---- playback -----------------------------------------------------------------------------

void Animation::startState(AnimationState& s) {
    // A state already playing keeps its time, so playing it again does not restart it but does
    // cancel a fade.
    if (!s.playing_) {
        s.playing_ = true;
        s.fresh_ = true;
        // Played backwards from its start, a clip starts at its end instead.
        if (s.speed < 0 && s.time <= 0) s.time = s.length();
    }
    s.weight = 1;
    s.fadeTarget_ = 1;
    s.fadeRate_ = 0;
    s.stopWhenFaded_ = false;
}

// Clearing time makes the next start begin afresh. The event range is left alone, because advance
// stops ended clips before their last events fire.
void Animation::stopState(AnimationState& s) {
    s.playing_ = false;
    s.time = 0;
    s.weight = 0;
    s.fadeRate_ = 0;
    s.stopWhenFaded_ = false;
}

void Animation::playExclusive(int index) {
    queue_.clear();
    for (size_t i = 0; i < states_.size(); ++i)
        if (int(i) != index) stopState(states_[i]);
    startState(states_[size_t(index)]);
}

bool Animation::play() {
    if (!clip) {
        log("Animation on '", gameObject().name(), "': play without a default clip");
        return false;
    }
    // The default clip is added on first use. If it has no name, addClip refuses it and the play
    // below returns false.
    if (indexOf(clip->name()) < 0) addClip(clip);
    return play(clip->name());
}

bool Animation::play(std::string_view name) {
    const int i = require(name, "play");
    if (i < 0) return false;
    playExclusive(i);
    return true;
}

void Animation::crossFade(std::string_view name, float fadeLength) {
    const int index = require(name, "crossFade");
    if (index < 0) return;
    // A length of zero or less means an immediate switch, and keeps the divisions below valid.
    if (fadeLength <= 0) {
        playExclusive(index);
        return;
    }
    queue_.clear();
    for (size_t i = 0; i < states_.size(); ++i) {
        AnimationState& s = states_[i];
        if (int(i) == index || !s.playing_) continue;
        s.fadeTarget_ = 0;
        // The rate is scaled to the current weight so that each clip is gone after fadeLength: 0.5
        // over 0.25 s falls by 2 a second. The floor keeps the rate above zero, which advance
        // takes as no fade.
        s.fadeRate_ = std::max(s.weight, 1e-6f) / fadeLength;
        s.stopWhenFaded_ = true;
    }
    AnimationState& target = states_[size_t(index)];
    // startState sets the weight to 1, so the old one is saved and put back. A target already at
    // 0.4 with a 0.5 s fade rises by 2 a second and is full after 0.3 s.
    const float weight = target.playing_ ? target.weight : 0.0f;
    startState(target);
    target.weight = weight;
    target.fadeRate_ = 1 / fadeLength;
}

void Animation::playQueued(std::string_view name) {
    const int i = require(name, "playQueued");
    if (i < 0) return;
    if (!isPlaying())
        playExclusive(i);
    else
        queue_.push_back(i);
}

// Starts at most one clip, and just when no state is playing; a looping clip therefore holds the
// queue until it is stopped.
void Animation::startQueued() {
    if (queue_.empty()) return;
    for (const AnimationState& s : states_)
        if (s.playing_) return;
    const int next = queue_.front();
    queue_.erase(queue_.begin());
    AnimationState& s = states_[size_t(next)];
    // startState would keep a leftover time, so it is cleared to play the clip from its start.
    s.time = 0;
    startState(s);
}

void Animation::stop() {
    queue_.clear();
    for (AnimationState& s : states_) stopState(s);
}

void Animation::stop(std::string_view name) {
    const int i = require(name, "stop");
    if (i < 0) return;
    // Other queued clips stay, and can start at the next advance.
    std::erase(queue_, i);
    stopState(states_[size_t(i)]);
}

void Animation::rewind() {
    for (AnimationState& s : states_) {
        s.time = 0;
        // A playing state counts as newly started again, which advance passes on to its events.
        s.fresh_ = s.playing_;
    }
}

void Animation::rewind(std::string_view name) {
    const int i = require(name, "rewind");
    if (i < 0) return;
    AnimationState& s = states_[size_t(i)];
    s.time = 0;
    s.fresh_ = s.playing_;
}

bool Animation::isPlaying() const {
    // A waiting clip counts as playing, so playQueued cannot overtake it between two clips.
    if (!queue_.empty()) return true;
    for (const AnimationState& s : states_)
        if (s.playing_) return true;
    return false;
}

bool Animation::isPlaying(std::string_view name) const {
    const int i = indexOf(name);
    return i >= 0 && states_[size_t(i)].playing_;
}

// ---- frame --------------------------------------------------------------------------------

void Animation::bindAll() {
    // Clearing the mixer drops the old bindings, so the states are all bound again together.
    mixer_.clear();
    for (AnimationState& s : states_) s.binding_ = mixer_.bind(transform(), *s.clip_);
    bound_ = true;
}

// Wrapping is applied just to the time handed to the mixer; the state's own time stays as it is.
void Animation::writePose() {
    mixer_.begin();
    for (const AnimationState& s : states_)
        if (s.playing_ && s.weight > 0)
            mixer_.add(s.binding_, wrapTime(s.time, s.length(), modeOf(s), s.speed < 0).time, s.weight);
    mixer_.apply();
}

// Shows the current times and weights without moving time or firing events.
void Animation::sample() {
    if (!bound_) bindAll();
    writePose();
}

void Animation::advance(float dt) {
    if (!bound_) bindAll();
    for (AnimationState& s : states_) {
        if (!s.playing_) continue;
        if (s.fadeRate_ > 0) {
            s.weight = moveTowards(s.weight, s.fadeTarget_, s.fadeRate_ * dt);
            if (s.weight == s.fadeTarget_) s.fadeRate_ = 0;
        }
        s.eventsPending_ = true;
        s.eventsFromStart_ = s.fresh_;
        s.fresh_ = false;
        // Time is folded before the step, not after, so the event range runs forward unbroken:
        // from 0.9 with a step of 0.2 it ends at 1.1, past the end of a 1 s clip.
        s.time = foldRunningTime(s.time, s.length(), modeOf(s));
        s.eventsFrom_ = s.time;
        s.time += dt * s.speed;
        s.eventsTo_ = s.time;
        // A clip fading out ends when its weight is gone; past its end it holds its last pose.
        s.ended_ = s.stopWhenFaded_ ? s.weight <= 0 : wrapTime(s.time, s.length(), modeOf(s), s.speed < 0).ended;
    }
    writePose();  // a clip that ended this frame shows its last pose, then stops
    for (AnimationState& s : states_)
        if (s.playing_ && s.ended_) stopState(s);
    // Runs after the stops, so a queued clip starts in the frame the last one ends; it first shows
    // in the next advance.
    startQueued();
    // Comes last because handlers may change the states; the ranges were stored above, before any
    // stop cleared the times.
    fireEvents();
}

void Animation::fireEvents() {
    // Handlers may play, stop or add clips on this player or deactivate its object; the states
    // are revisited by index and each clip is held while its events run.
    for (size_t i = 0; i < states_.size(); ++i) {
        AnimationState& s = states_[i];
        if (!s.eventsPending_) continue;
        s.eventsPending_ = false;
        if (s.clip_->events().empty()) continue;
        // Handlers can replace the clip or grow states_, so the clip is held and s is not used
        // after the call.
        const ClipHandle held = s.clip_;
        fireClipEvents(gameObject(), *held, s.eventsFrom_, s.eventsTo_, modeOf(s), s.eventsFromStart_);
    }
}

// ---- life ---------------------------------------------------------------------------------

void Animation::Awake() { bound_ = false; }

void Animation::OnEnable() {
    runtime().system<AnimationSystem>().add(*this);
    // Set by OnDisable; the states carry on as they stand and the default clip is not played
    // again.
    if (resumeOnEnable_) {
        resumeOnEnable_ = false;
        return;
    }
    if (playAutomatically && clip) play();
}

void Animation::OnDisable() {
    if (auto* system = runtime().findSystem<AnimationSystem>()) system->remove(*this);
    // True when the object is still active as this runs. Otherwise the next enable plays the
    // default clip again, if playAutomatically is set.
    resumeOnEnable_ = gameObject().activeInHierarchy();
}

}  // namespace engine
