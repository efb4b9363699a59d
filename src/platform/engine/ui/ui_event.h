#pragma once
// The callback list of a UI control (a button's click, a slider's change). A listener that
// captures Refs rather than raw pointers follows a copied template: Refs into the copied tree
// point at the copy. Each listener may say what it calls (its target), so that the wiring of a
// screen can be read from the built scene.

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/event.h"
#include "platform/engine/object.h"

namespace engine {

class Component;

// What a listener calls: a method of a component, or, with no component, an action in words.
struct UiTarget {
    Ref<Component> component;
    std::string what;  // the method's name, or the action's description
};

// A click listener with its target.
struct UiAction {
    UiAction() = default;
    UiAction(std::nullptr_t) {}
    UiAction(UiTarget target, std::function<void()> run) : run(std::move(run)), target(std::move(target)) {}
    // An action of no component, described in words ("opens the privacy-policy page").
    UiAction(std::string description, std::function<void()> run)
        : run(std::move(run)), target{nullptr, std::move(description)} {}
    explicit operator bool() const { return bool(run); }

    std::function<void()> run;
    UiTarget target;
};

// The name of the member function given as the template argument: "OpenMenu" for
// &MenuOperaions::OpenMenu.
template <auto Fn>
std::string_view memberName() {
    const std::string_view signature = __PRETTY_FUNCTION__;  // "... [Fn = &Type::Method]" (or "; ..." after it)
    const size_t from = signature.find("Fn = &");
    const std::string_view member = signature.substr(from + 6, signature.find_first_of("];", from) - from - 6);
    return member.substr(member.rfind("::") + 2);
}

template <class... Args>
class UiEvent {
public:
    using Token = typename Event<Args...>::Token;

    Token addListener(std::function<void(Args...)> listener, UiTarget target = {}) {
        const Token token = event_.add(nullptr, std::move(listener));
        targets_.push_back({token, std::move(target)});
        return token;
    }
    Token addListener(UiAction action)
        requires(sizeof...(Args) == 0)
    {
        return addListener(std::move(action.run), std::move(action.target));
    }
    void removeListener(Token token) {
        event_.remove(token);
        std::erase_if(targets_, [token](const auto& t) { return t.first == token; });
    }
    void removeAllListeners() {
        event_.removeAll(nullptr);
        targets_.clear();
    }
    void invoke(Args... args) { event_.raise(args...); }
    size_t listenerCount() const { return event_.subscriberCount(); }
    // The listeners' targets, in the order they run (an undescribed one has an empty target).
    void targets(std::vector<const UiTarget*>& out) const {
        for (const auto& t : targets_) out.push_back(&t.second);
    }

private:
    Event<Args...> event_;
    std::vector<std::pair<Token, UiTarget>> targets_;
};

}  // namespace engine
