#pragma once
// Everything the runtime creates and destroys (objects, transforms, components) is an Object.
// Ref<T> is the weak reference the game keeps to one: it tests as gone once the target has been
// destroyed and never dangles. Copying a Ref while an object tree is being copied remaps it to
// the copy when its target lies inside the copied tree.

#include <cstdint>
#include <type_traits>

namespace engine {

class Object;

namespace detail {
// Shared between an Object and the Refs to it; outlives the Object while Refs remain.
struct Life {
    Object* target;
    uint32_t refs;
};

Life* acquire(Life* life);  // remaps during a tree copy, then counts the new ref
void release(Life* life);
}  // namespace detail

class Object {
public:
    Object();
    virtual ~Object();
    // Objects never copy their identity; derived classes copy their fields only.
    Object(const Object&) : Object() {}
    Object& operator=(const Object&) { return *this; }

    detail::Life* life() const { return life_; }

private:
    detail::Life* life_;
};

// T may still be incomplete where a Ref<T> member is declared, so two components can refer to
// each other; it must be complete where the Ref is read.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : life_(target ? detail::acquire(target->life()) : nullptr) {}
    Ref(T& target) : Ref(&target) {}
    Ref(const Ref& other) : life_(detail::acquire(other.life_)) {}
    Ref(Ref&& other) noexcept : life_(other.life_) { other.life_ = nullptr; }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}
    ~Ref() { detail::release(life_); }

    Ref& operator=(const Ref& other) {
        if (this != &other) {
            detail::Life* next = detail::acquire(other.life_);
            detail::release(life_);
            life_ = next;
        }
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept {
        if (this != &other) {
            detail::release(life_);
            life_ = other.life_;
            other.life_ = nullptr;
        }
        return *this;
    }
    Ref& operator=(T* target) { return *this = Ref(target); }

    T* get() const {
        static_assert(std::is_base_of_v<Object, T> || std::is_same_v<T, Object>);
        return life_ && life_->target ? static_cast<T*>(life_->target) : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { *this = Ref(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    detail::Life* life_ = nullptr;
};

// While alive, Ref copies whose target was copied in the same tree copy point at the copy.
class RefRemapScope {
public:
    using Lookup = detail::Life* (*)(const void* table, detail::Life* original);
    RefRemapScope(const void* table, Lookup lookup);
    ~RefRemapScope();
    RefRemapScope(const RefRemapScope&) = delete;
    RefRemapScope& operator=(const RefRemapScope&) = delete;

private:
    const void* previousTable_;
    Lookup previousLookup_;
};

}  // namespace engine
