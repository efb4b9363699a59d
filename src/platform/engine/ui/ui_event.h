#pragma once
// The callback list of a UI control (a button's click, a slider's change). A listener that
// captures Refs rather than raw pointers follows a copied template: Refs into the copied tree
// point at the copy.

#include <functional>
#include <utility>

#include "platform/engine/event.h"

namespace engine {

template <class... Args>
class UiEvent {
public:
    using Token = typename Event<Args...>::Token;

    Token addListener(std::function<void(Args...)> listener) { return event_.add(nullptr, std::move(listener)); }
    void removeListener(Token token) { event_.remove(token); }
    void removeAllListeners() { event_.removeAll(nullptr); }
    void invoke(Args... args) { event_.raise(args...); }
    size_t listenerCount() const { return event_.subscriberCount(); }

private:
    Event<Args...> event_;
};

}  // namespace engine
