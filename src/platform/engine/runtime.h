#pragma once
// The headless runtime: owns the scene objects and runs the frame loop.
//
// One frame (step): input; fixed steps (FixedUpdate, systems' physics step and callbacks, then
// routines waiting for the fixed step) while the accumulator holds a whole step; Update, then
// due routines, delayed calls and timed destroys, then the systems' update; LateUpdate; the
// systems' render, end-of-frame routines, end-of-frame hooks (the stored-settings commit).
// Destroy requests take effect at the end of each pass.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <deque>
#include <vector>

#include "platform/engine/app_info.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/random.h"
#include "platform/engine/routine_scheduler.h"
#include "platform/engine/scene_manager.h"

namespace engine {

struct Time {
    float time = 0;                  // game time at this frame (fixed time inside FixedUpdate)
    float deltaTime = 0;             // frame time (the physics step inside FixedUpdate)
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;    // physics step length
    float maximumDeltaTime = 1.0f / 3.0f;
    float timeScale = 1;
    float realtimeSinceStartup = 0;
    float fixedTime = 0;
    int64_t frameCount = 0;
    bool inFixedStep = false;
};

// A piece of the runtime with work at frame moments (physics, animation, particles, drawing).
class RuntimeSystem {
public:
    virtual ~RuntimeSystem() = default;
    virtual void fixedStep(float /*dt*/) {}
    virtual void update(float /*dt*/) {}
    virtual void render() {}
};

class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The runtime most recently created and still alive; for code with no object at hand.
    static Runtime* current();

    // Frame loop.
    void step(float realDeltaTime);
    const Time& time() const { return time_; }
    // A step length that is not positive, or a negative time scale, is refused with a log line.
    void setFixedDeltaTime(float seconds);
    void setTimeScale(float scale);
    bool inFrame() const { return inFrame_; }

    // Objects.
    GameObject& createObject(std::string name, Transform* parent = nullptr);
    // Copies `original` and its subtree (components with their fields, Refs inside the tree
    // remapped to the copy) under `parent`, keeping the original's local placement.
    GameObject& instantiate(GameObject& original, Transform* parent = nullptr);
    GameObject& instantiate(GameObject& original, vec3 position, quat rotation, Transform* parent = nullptr);
    // Destroys at the end of the current pass (or after `delay` seconds of game time); outside a
    // frame at once, or once the callback that asked for it has returned.
    void destroy(GameObject& object, float delay = 0);
    void destroy(Component& component, float delay = 0);
    // Objects created while a batch is open wake up (Awake, OnEnable) together when it closes.
    void beginCreationBatch();
    void endCreationBatch();
    void dontDestroyOnLoad(GameObject& object);

    // Finding.
    GameObject* findWithTag(std::string_view tag) const;  // active objects only
    void findAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
    GameObject* find(std::string_view path) const;  // "Root/Child/..." through active objects
    GameObject* findAnywhere(std::string_view path) const;  // inactive ones included
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        for (auto& o : objects_)
            if ((includeInactive || o->activeInHierarchy()) && !o->destroyPending())
                if (T* c = o->getComponent<T>()) return c;
        return nullptr;
    }
    template <class T>
    void findObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        for (auto& o : objects_)
            if ((includeInactive || o->activeInHierarchy()) && !o->destroyPending()) o->getComponents(out);
    }
    size_t objectCount() const { return objects_.size(); }
    // The objects without a parent, inactive ones included, in creation order.
    void rootObjects(std::vector<GameObject*>& out) const {
        for (auto& o : objects_)
            if (!o->transform().parent() && !o->destroyPending()) out.push_back(o.get());
    }

    // Messages by name: every component of `target` with a handler for `name` runs it, whether
    // or not the object is active or the component enabled. Returns how many ran.
    int sendMessage(GameObject& target, std::string_view name);

    // Services.
    RoutineScheduler& scheduler() { return scheduler_; }
    SceneManager& scenes() { return scenes_; }
    Input& input() { return input_; }
    Random& random() { return random_; }
    AppInfo& app() { return app_; }
    ScreenInfo& screen() { return screen_; }

    // Systems are created on first use and live as long as the runtime.
    template <class S>
    S& system() {
        if (S* found = findSystem<S>()) return *found;
        auto owned = std::make_unique<S>(*this);
        S& ref = *owned;
        addSystem(std::move(owned));
        return ref;
    }
    // Looked up once per kind of system (the game asks every frame), until one is added.
    template <class S>
    S* findSystem() const {
        const size_t kind = systemKind<S>();
        if (kind < systemLookups_.size() && systemLookups_[kind].known) return static_cast<S*>(systemLookups_[kind].found);
        S* found = nullptr;
        for (auto& s : systems_)
            if ((found = dynamic_cast<S*>(s.get()))) break;
        if (kind >= systemLookups_.size()) systemLookups_.resize(kind + 1);
        systemLookups_[kind] = {true, found};
        return found;
    }
    void addSystem(std::unique_ptr<RuntimeSystem> system) {
        systems_.push_back(std::move(system));
        systemLookups_.clear();
    }

    // Runs at the end of every frame and when the runtime shuts down.
    void onEndOfFrame(std::function<void()> hook) { endOfFrameHooks_.push_back(std::move(hook)); }
    // The app goes to the background or comes back (OnApplicationPause on every active component).
    void setApplicationPaused(bool paused);
    // The player leaves the app or comes back to it (a window's focus): the same, noted as an
    // input so that a replay repeats it.
    void playerLeavesApplication(bool left);
    // Quitting: OnApplicationQuit on every component, then the end-of-frame hooks.
    void quit();
    bool quitRequested() const { return quitRequested_; }

    // Callbacks into game code run inside a scope: outside a frame, destroy requests and scene
    // loads made by a callback wait until the outermost scope closes, so nothing is deleted
    // while its own code is still on the stack.
    class CallbackScope {
    public:
        explicit CallbackScope(Runtime& runtime) : runtime_(runtime) { ++runtime_.callbackDepth_; }
        ~CallbackScope() {
            if (--runtime_.callbackDepth_ == 0 && !runtime_.inFrame_) runtime_.settle();
        }
        CallbackScope(const CallbackScope&) = delete;
        CallbackScope& operator=(const CallbackScope&) = delete;

    private:
        Runtime& runtime_;
    };
    // Whether a load or destroy asked for now has to wait (inside a frame or a callback).
    bool deferring() const { return inFrame_ || callbackDepth_ > 0; }

    // The transforms with something tracked below them (Transform::track) that changed since the
    // last call, each once, in the order they first changed; `f` is called for each.
    template <class F>
    void takeTrackedMoves(F&& f) {
        for (size_t i = 0; i < trackedMoves_.size(); ++i) {
            trackedMoves_[i]->moveNoted_ = false;
            f(*trackedMoves_[i]);
        }
        trackedMoves_.clear();
    }
    void noteTrackedMove(Transform& transform);
    void forgetTrackedMove(Transform& transform);

    // Internal steps shared with the objects and components.
    void reparent(GameObject& object, Transform* parent, bool worldPositionStays);
    void refreshActive(GameObject& object);
    void refreshComponent(Component& component);
    void onComponentAttached(Component& component);
    void stopRoutinesOf(Component& component);
    void addDelayedCall(Component& c, uint64_t hash, float delay, float repeat);
    void cancelDelayedCalls(const Component& c, uint64_t hash, bool all);
    bool hasDelayedCall(const Component& c, uint64_t hash) const;
    void unloadScene(int scene);
    int activeSceneId() const { return activeScene_; }
    void setActiveSceneId(int scene) { activeScene_ = scene; }

private:
    struct DelayedCall {
        Ref<Component> target;
        uint64_t hash;
        double due;
        float repeat;   // 0: once
        int64_t frame;  // asked for in this frame: runs from the next one on
        bool cancelled;
    };
    struct TimedDestroy {
        Ref<Object> target;
        double due;
    };

    void fixedStep();
    void settle();
    static bool wantsActive(const GameObject& object);
    void markActive(GameObject& object, bool active);
    void markDestroyPending(GameObject& object);
    void runPass(void (Component::*hook)(), uint8_t hookBit);
    void flushStarts();
    void flushDestroyed();
    void runDelayedCalls();
    void runTimedDestroys();
    void requestDestroy(Object& target);
    void destroyNow(GameObject& object);
    void destroyNow(Component& component);
    void deleteTree(GameObject& object);
    static void collectTree(GameObject& object, std::vector<GameObject*>& out);
    void callOnDestroy(GameObject& object);
    void addBehaviour(Component& c);
    void removeBehaviour(Component& c);
    GameObject& cloneTree(GameObject& original, Transform* parent, void* map);
    void setSceneRecursive(GameObject& object, int scene);

    Time time_;
    RoutineClock clock_;
    RoutineScheduler scheduler_;
    double gameTime_ = 0, realTime_ = 0, accumulator_ = 0, fixedTime_ = 0;
    bool inFrame_ = false;
    int callbackDepth_ = 0;
    bool quitRequested_ = false;

    std::vector<std::unique_ptr<GameObject>> objects_;
    // Enabled components in the order they were enabled, and those of them that take a frame hook
    // with the hooks they take (most take none: the passes walk only these); a null entry is a
    // hole closed after a pass.
    struct Behaviour {
        Component* component;
        uint8_t hooks;  // FrameHooks, plus kStarted once Start has run
    };
    static constexpr uint8_t kStarted = 0x80;
    std::vector<Component*> liveComponents_;
    std::vector<Behaviour> behaviours_;
    size_t behaviourHoles_ = 0;
    void closeHoles();
    std::vector<Component*> startQueue_;
    std::vector<GameObject*> flipping_;  // objects whose activity is changing, see refreshActive
    std::vector<Ref<Object>> destroyQueue_;
    std::vector<Ref<Object>> destroyWork_;
    // The trees being destroyed, one list per nesting level (an OnDestroy may destroy another
    // tree), kept for the next destroy.
    std::deque<std::vector<GameObject*>> destroyTrees_;
    size_t destroyDepth_ = 0;
    std::vector<TimedDestroy> timedDestroys_;
    std::vector<DelayedCall> delayedCalls_;
    std::vector<std::unique_ptr<RuntimeSystem>> systems_;
    struct SystemLookup {
        bool known = false;
        void* found = nullptr;
    };
    mutable std::vector<SystemLookup> systemLookups_;  // by systemKind
    static size_t nextSystemKind() {
        static std::atomic<size_t> next{0};
        return next++;
    }
    template <class S>
    static size_t systemKind() {
        static const size_t kind = nextSystemKind();
        return kind;
    }
    std::vector<std::function<void()>> endOfFrameHooks_;
    std::vector<Transform*> trackedMoves_;
    int batchDepth_ = 0;
    std::vector<Ref<GameObject>> batchObjects_;
    int activeScene_ = 1;

    SceneManager scenes_;
    Input input_;
    Random random_;
    AppInfo app_;
    ScreenInfo screen_;
    Runtime* previous_;
};

}  // namespace engine
