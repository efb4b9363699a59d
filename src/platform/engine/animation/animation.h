#pragma once
// The named-clip player: clips added under a name, each with its own playback state (time,
// speed, wrap mode, weight). Plays at once (stopping the others), cross-fades, queues a clip
// after the current ones end, rewinds, and freezes every clip where it is while disabled. A
// clip played once stops at its end, holding its last pose, and is rewound for the next play;
// played backwards from its start it begins at its end. Activating the object plays the default
// clip when playAutomatically; re-enabling a paused player only resumes it. Advanced by the
// AnimationSystem after Update and before LateUpdate.

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/animation/animation_clip.h"
#include "platform/engine/animation/pose_mixer.h"
#include "platform/engine/component.h"

namespace engine {

class AnimationState {
public:
    const std::string& name() const { return name_; }
    const ClipHandle& clip() const { return clip_; }
    float length() const { return clip_->length(); }

    float speed = 1;  // negative plays backwards
    float time = 0;   // running seconds: keeps counting through loops (whole cycles folded off now and then)
    WrapMode wrapMode = WrapMode::Default;
    float weight = 0;

    float normalizedTime() const;
    void setNormalizedTime(float t) { time = t * length(); }
    bool playing() const { return playing_; }

private:
    friend class Animation;
    std::string name_;
    ClipHandle clip_;
    int binding_ = -1;
    bool playing_ = false;
    bool fresh_ = false;    // started since the last frame: an event at the start time counts
    float fadeTarget_ = 1;  // weight the state moves toward
    float fadeRate_ = 0;    // weight per second; 0: none
    bool stopWhenFaded_ = false;
    bool ended_ = false;
    // The span the playhead moved through in the last frame, whose events are still to fire.
    bool eventsPending_ = false, eventsFromStart_ = false;
    float eventsFrom_ = 0, eventsTo_ = 0;
};

class Animation : public Cloneable<Animation> {
public:
    Animation() = default;

    // Played when the object becomes active, if playAutomatically.
    ClipHandle clip;
    bool playAutomatically = true;

    // Adds (or replaces) the clip under `name`, by default the clip's own name.
    void addClip(ClipHandle clip, std::string name = {});
    void removeClip(std::string_view name);
    int clipCount() const { return int(states_.size()); }
    AnimationState* state(std::string_view name);  // nullptr (and a log line) when unknown
    AnimationState* operator[](std::string_view name) { return state(name); }

    // The player's wrap mode; setting it applies to every clip.
    WrapMode wrapMode() const { return wrapMode_; }
    void setWrapMode(WrapMode mode);

    // Plays the default clip / the named clip from where it is, stopping every other clip.
    bool play();
    bool play(std::string_view name);
    // Fades the named clip in over `fadeLength` seconds and every other clip out.
    void crossFade(std::string_view name, float fadeLength = 0.3f);
    // Plays the named clip once every clip now playing has ended.
    void playQueued(std::string_view name);
    void stop();                        // every clip, rewound
    void stop(std::string_view name);
    void rewind();                      // every clip back to its start
    void rewind(std::string_view name);
    bool isPlaying() const;             // a clip playing or queued
    bool isPlaying(std::string_view name) const;
    // Writes the current pose without advancing time.
    void sample();

    // Called by the AnimationSystem once per frame.
    void advance(float dt);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    int indexOf(std::string_view name) const;
    int require(std::string_view name, const char* operation);
    WrapMode modeOf(const AnimationState& s) const;
    void startState(AnimationState& s);
    void stopState(AnimationState& s);
    void playExclusive(int index);
    void startQueued();
    void fireEvents();
    void writePose();
    void bindAll();

    std::vector<AnimationState> states_;
    std::vector<int> queue_;
    WrapMode wrapMode_ = WrapMode::Default;
    PoseMixer mixer_;
    bool bound_ = false;
    bool resumeOnEnable_ = false;  // the player was paused, not its object deactivated
};

}  // namespace engine
