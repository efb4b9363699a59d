/*
 * Builds the state machine's data through chainable calls and looks entries up by name. Entries
 * are only appended, so an index once given stays valid, and each accepted change raises the
 * revision that animators compare with their own.
 */
#include "platform/engine/animation/animator_controller.h"

#include "platform/engine/log.h"

namespace engine {

AnimatorController& AnimatorController::addParameter(std::string name, AnimatorParameterType type,
                                                     float defaultValue) {
    // The first definition stands; a duplicate is logged and leaves the revision alone.
    if (parameterIndex(name) >= 0) {
        log("AnimatorController '", name_, "': parameter '", name, "' is already defined");
        return *this;
    }
    parameters_.push_back({std::move(name), type, defaultValue});
    ++revision_;
    return *this;
}

AnimatorController& AnimatorController::addState(AnimatorStateDef state) {
    if (stateIndex(state.name) >= 0) {
        log("AnimatorController '", name_, "': state '", state.name, "' is already defined");
        return *this;
    }
    states_.push_back(std::move(state));
    ++revision_;
    return *this;
}

// Names are not checked here, so a transition may be added before its states. Order matters: among
// open transitions of the same kind, the earlier is taken.
AnimatorController& AnimatorController::addTransition(AnimatorTransition transition) {
    transitions_.push_back(std::move(transition));
    ++revision_;
    return *this;
}

// The state must already exist.
AnimatorController& AnimatorController::setDefaultState(const std::string& name) {
    const int i = stateIndex(name);
    if (i < 0)
        log("AnimatorController '", name_, "': no state '", name, "' to start in");
    else
        defaultState_ = i, ++revision_;
    return *this;
}

int AnimatorController::stateIndex(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return int(i);
    return -1;
}

int AnimatorController::parameterIndex(std::string_view name) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return int(i);
    return -1;
}

}  // namespace engine
