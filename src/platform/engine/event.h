#pragma once
// A static multicast event: components subscribe while active and unsubscribe when disabled.
// Raising one with no subscribers does nothing; subscribing or unsubscribing during a raise is
// safe (new subscribers are called from the next raise on, removed ones are not called again).

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Token = uint64_t;

    // Room for the few subscribers an event has, so that the first ones, which subscribe in the
    // middle of play when their panel first opens, do not allocate.
    Event() { slots_.reserve(kRoom); }

    Token add(const void* owner, Handler handler) {
        const Token token = ++lastToken_;
        (raising_ > 0 ? pending_ : slots_).push_back({token, owner, std::move(handler), false});
        return token;
    }
    void remove(Token token) {
        mark([token](const Slot& s) { return s.token == token; });
    }
    void removeAll(const void* owner) {
        mark([owner](const Slot& s) { return s.owner == owner; });
    }
    bool empty() const { return subscriberCount() == 0; }
    size_t subscriberCount() const {
        size_t n = 0;
        for (auto* list : {&slots_, &pending_})
            for (auto& s : *list) n += s.removed ? 0 : 1;
        return n;
    }

    void raise(Args... args) {
        // Closes the raise even when a handler throws, so later changes still apply.
        struct Raising {
            Event& event;
            explicit Raising(Event& e) : event(e) { ++event.raising_; }
            ~Raising() {
                if (--event.raising_ == 0) event.settle();
            }
        } raising(*this);
        const size_t n = slots_.size();  // slots_ does not grow during a raise
        for (size_t i = 0; i < n; ++i)
            if (!slots_[i].removed) slots_[i].handler(args...);
    }

private:
    struct Slot {
        Token token;
        const void* owner;
        Handler handler;
        bool removed;
    };
    template <class Pred>
    void mark(Pred pred) {
        for (auto* list : {&slots_, &pending_})
            for (auto& s : *list)
                if (pred(s)) s.removed = true;
        if (raising_ == 0) settle();
    }
    void settle() {
        std::erase_if(slots_, [](const Slot& s) { return s.removed; });
        for (auto& s : pending_)
            if (!s.removed) slots_.push_back(std::move(s));
        pending_.clear();
    }

    static constexpr size_t kRoom = 4;
    std::vector<Slot> slots_;
    std::vector<Slot> pending_;
    Token lastToken_ = 0;
    int raising_ = 0;
};

}  // namespace engine
