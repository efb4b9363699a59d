#pragma once
// Runs an AnimatorController on an object: named parameters, the current state's clip (blended
// with the previous one during a transition), events at clip times and state end actions.
// Becoming enabled starts again from the default state with the parameters at their defaults.
// Disabled, or frozen at speed 0, it leaves the transforms where they are, so the game's own
// writes stand. Advanced by the AnimationSystem after Update and before LateUpdate.

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/animation/animator_controller.h"
#include "platform/engine/animation/pose_mixer.h"
#include "platform/engine/component.h"

namespace engine {

class Animator : public Cloneable<Animator> {
public:
    Animator() = default;

    float speed = 1;

    const AnimatorControllerHandle& controller() const { return controller_; }
    void setController(AnimatorControllerHandle controller);

    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name) const;
    void setInteger(std::string_view name, int value);
    int getInteger(std::string_view name) const;

    // Back to the default state at its start, parameters at their defaults; the clips are bound
    // to the transforms below the object again.
    void rebind();
    // Jumps to the named state at a normalised time, ending any transition.
    void play(std::string_view stateName, float normalizedTime = 0);

    const std::string& currentStateName() const;  // "" without a controller
    bool isInState(std::string_view name) const;
    float currentNormalizedTime() const;
    bool isInTransition() const { return next_ >= 0; }

    // Called by the AnimationSystem once per frame.
    void advance(float dt);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Playback {
        int state = -1;
        float time = 0;
        bool fresh = false;  // entered since the last frame: an event at the start time counts
        // The span the playhead moved through in the last frame, whose events are still to fire.
        bool eventsPending = false, eventsFromStart = false;
        float eventsFrom = 0, eventsTo = 0;
    };
    // A transition with its states and condition parameters looked up once per controller.
    struct Route {
        const AnimatorTransition* def;
        int from;  // -1: any state
        int to;
        size_t firstCondition;  // into conditionParameters_
    };

    int parameterIndex(std::string_view name, AnimatorParameterType type, const char* operation) const;
    float valueOf(int parameter) const;
    void resolveRoutes();
    void catchUp();  // takes in what was added to the controller since it was last looked at
    void restart();  // rebind without binding the clips again
    float stateLength(int state) const;
    bool stateLoops(int state) const;
    float normalizedTimeOf(const Playback& p) const;
    bool routeOpen(const Route& route) const;
    void evaluateTransitions();
    void enter(int state, float duration);
    void step(Playback& p, float dt);
    void writePose();
    void fireEvents(Playback& p);
    void finishState();
    void bindAll();

    AnimatorControllerHandle controller_;
    std::vector<float> values_;  // one per controller parameter; bools and triggers 0 or 1
    uint32_t revision_ = 0;      // of the controller when routes and values were set up
    std::vector<Route> routes_;
    std::vector<int> conditionParameters_;  // -1: unknown parameter
    std::vector<int> bindingOfState_;
    PoseMixer mixer_;
    Playback current_, nextPlayback_;
    int next_ = -1;  // state being faded in, -1 when none
    float transitionTime_ = 0, transitionLength_ = 0;
    bool endHandled_ = false;
    bool poseDirty_ = true;  // the pose differs from what was last written
    bool bound_ = false;
};

}  // namespace engine
