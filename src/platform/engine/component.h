#pragma once
// Base of every behaviour attached to a scene object. The runtime calls the lifecycle hooks at
// their frame moments; a component also owns timed routines, delayed calls by name and the
// handlers that messages by name reach.
//
// A component class that can be copied from a template derives from Cloneable<Self, Base>: its
// fields are copied by copy assignment (Refs into the copied tree are remapped to the copy), so
// anything the component looks up for itself (cached pointers, physics handles) belongs in Awake.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace engine {

class GameObject;
class Transform;
class Runtime;
class Collider;
struct Collision;

uint64_t hashName(std::string_view name);

// Which of the per-frame hooks a component class overrides; the passes skip the others.
enum FrameHooks : uint8_t { kFixedUpdateHook = 1, kUpdateHook = 2, kLateUpdateHook = 4, kAllFrameHooks = 7 };

class Component;

namespace detail {
// A hook that T names as Component's own is not overridden; one T declares itself, or hides
// from here (private), counts as overridden.
template <class T>
constexpr uint8_t frameHooksOf() {
    using Own = void (Component::*)();
    uint8_t hooks = kAllFrameHooks;
    if constexpr (requires { &T::FixedUpdate; })
        if (std::is_same_v<decltype(&T::FixedUpdate), Own>) hooks &= uint8_t(~kFixedUpdateHook);
    if constexpr (requires { &T::Update; })
        if (std::is_same_v<decltype(&T::Update), Own>) hooks &= uint8_t(~kUpdateHook);
    if constexpr (requires { &T::LateUpdate; })
        if (std::is_same_v<decltype(&T::LateUpdate), Own>) hooks &= uint8_t(~kLateUpdateHook);
    return hooks;
}
}  // namespace detail

class Component : public Object {
public:
    Component() = default;
    Component(const Component& other) : Object(other), enabled_(other.enabled_) {}
    Component& operator=(const Component& other) {
        enabled_ = other.enabled_;
        return *this;
    }
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Runtime& runtime() const;

    bool enabled() const { return enabled_; }
    // Whether this is a physics collider (tested far more cheaply than a dynamic_cast).
    bool isCollider() const { return collider_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const { return live_; }

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    // Physics callbacks, after each physics step.
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}

    // Timed routines. Starting one on an inactive object is refused with a log line.
    template <class T>
    RoutineHandle startCoroutine(Routine<T>&& routine) {
        return startRoutine(routine.release());
    }
    // A routine started under a name is stopped by that name, with every other started under it.
    template <class T>
    RoutineHandle startCoroutine(std::string_view name, Routine<T>&& routine) {
        RoutinePromiseBase* p = routine.release();
        if (p) p->nameHash = hashName(name);
        return startRoutine(p);
    }
    void stopCoroutine(const RoutineHandle& handle);
    void stopCoroutine(std::string_view name);
    void stopAllCoroutines();
    size_t runningRoutineCount() const;

    // Delayed calls of a registered method. They keep going while the component is disabled or
    // its object inactive, and end when cancelled or when the component is destroyed.
    void invoke(std::string_view method, float delay);
    void invokeRepeating(std::string_view method, float delay, float repeatRate);
    void cancelInvoke(std::string_view method);
    void cancelInvoke();
    bool isInvoking(std::string_view method) const;

    // Registers a handler that messages and delayed calls reach by `name`.
    template <auto Fn>
    void method(std::string_view name) {
        using Self = typename MemberOwner<decltype(Fn)>::type;
        addMethod(name, [](Component& c) { (static_cast<Self&>(c).*Fn)(); });
    }
    // Runs the handler registered under `name`; false when there is none.
    bool callMethod(std::string_view name);
    bool callMethod(uint64_t nameHash);
    bool hasMethod(uint64_t nameHash) const;

    // Template copying (see Cloneable).
    virtual std::unique_ptr<Component> cloneBlank() const { return nullptr; }
    virtual void copyFieldsFrom(const Component&) {}

    // Used by the routine machinery.
    void linkRoutine(RoutinePromiseBase& p);
    void unlinkRoutine(RoutinePromiseBase& p);
    RoutinePromiseBase* firstRoutine() const { return routines_; }

private:
    friend class Runtime;
    friend class GameObject;
    friend class Collider;
    template <class M>
    struct MemberOwner;
    template <class C>
    struct MemberOwner<void (C::*)()> {
        using type = C;
    };
    struct MethodEntry {
        uint64_t hash;
        std::string name;
        void (*call)(Component&);
    };
    void addMethod(std::string_view name, void (*call)(Component&));
    const MethodEntry* findMethod(uint64_t hash) const;
    RoutineHandle startRoutine(RoutinePromiseBase* p);

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;  // enabled, active in the hierarchy, OnEnable delivered
    bool started_ = false;
    uint8_t frameHooks_ = kAllFrameHooks;  // see FrameHooks
    bool inStartQueue_ = false;
    bool destroying_ = false;
    bool collider_ = false;
    size_t liveIndex_ = ~size_t(0);       // in the runtime's enabled components
    size_t behaviourIndex_ = ~size_t(0);  // in those that take a frame hook
    RoutinePromiseBase* routines_ = nullptr;
    std::vector<MethodEntry> methods_;
};

// Logs the exception being handled, naming the object of `c` (call from inside a catch block).
void logCallbackException(const Component& c);

// Runs one callback into `c` (a hook, a handler); an exception escaping it is logged with the
// object's name and the game goes on.
template <class F>
void runCallback(const Component& c, F&& fn) {
    try {
        fn();
    } catch (...) {
        logCallbackException(c);
    }
}

template <class Self, class Base = Component>
class Cloneable : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> cloneBlank() const override { return std::make_unique<Self>(); }
    void copyFieldsFrom(const Component& other) override {
        static_cast<Self&>(*this) = static_cast<const Self&>(other);
    }
};

}  // namespace engine
