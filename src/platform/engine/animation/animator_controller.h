#pragma once
// The data of an animator's state machine: parameters with defaults, states that play clips,
// transitions on parameters or on a state's exit time, and what happens when a state that does
// not loop reaches its end. Built in code by the scenes and shared between animators by handle.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/animation/animation_clip.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Trigger;
    float defaultValue = 0;  // bools and triggers: non-zero is set
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;  // If/IfNot for bools and triggers
    float threshold = 0;
};

// From "" (any state) or a named state to a named state. Taken when every condition holds and,
// with an exit time, once the source state's normalised time has reached it.
struct AnimatorTransition {
    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;     // normalised time of the source state
    float duration = 0;     // cross-fade seconds
    bool canTransitionToSelf = false;  // any-state transitions only
};

enum class StateEndAction { None, DeactivateObject, DestroyObject };

struct AnimatorStateDef {
    std::string name;
    ClipHandle clip;  // none: an empty state lasting one second
    float speed = 1;
    bool loop = false;  // otherwise the clip holds its last pose at the end
    StateEndAction endAction = StateEndAction::None;
};

class AnimatorController {
public:
    explicit AnimatorController(std::string name = {}) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorStateDef>& states() const { return states_; }
    const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
    int defaultState() const { return defaultState_; }  // the first state unless set

    AnimatorController& addParameter(std::string name, AnimatorParameterType type, float defaultValue = 0);
    AnimatorController& addState(AnimatorStateDef state);
    AnimatorController& addTransition(AnimatorTransition transition);
    AnimatorController& setDefaultState(const std::string& name);

    int stateIndex(std::string_view name) const;  // -1 when unknown
    int parameterIndex(std::string_view name) const;
    // Bumped by every change, so animators running this controller pick up later additions.
    uint32_t revision() const { return revision_; }

private:
    std::string name_;
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorStateDef> states_;
    std::vector<AnimatorTransition> transitions_;
    int defaultState_ = 0;
    uint32_t revision_ = 0;
};

using AnimatorControllerHandle = std::shared_ptr<const AnimatorController>;

}  // namespace engine
