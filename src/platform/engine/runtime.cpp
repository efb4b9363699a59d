/*
 * Drives the frame loop and the life of scene objects: activation, copying, deferred destruction,
 * delayed calls and lookup. step advances the clocks, runs the fixed steps the accumulator allows,
 * then walks the enabled components pass by pass, flushing the destroy queue between passes.
 * Enabling goes through refreshActive and refreshComponent, which feed the lists that runPass and
 * flushStarts walk. Callbacks can change those lists at any moment, so walks go by index, removals
 * leave null holes, and deletion waits for a flush. Outside a frame, the outermost CallbackScope
 * calls settle to apply what was put off.
 */
#include "platform/engine/runtime.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/engine/log.h"

namespace engine {
namespace {
Runtime* g_current = nullptr;
constexpr double kStepEpsilon = 1e-7;
constexpr double kTimeEpsilon = 1e-5;
// Marks a component that has no entry in the list concerned.
constexpr size_t kNoIndex = ~size_t(0);

// Filled while a tree is copied, then read when fields are copied: lives leads from an original to
// its copy, components pairs them in the order the copies were made.
struct CloneMap {
    std::unordered_map<detail::Life*, detail::Life*> lives;
    std::vector<std::pair<Component*, Component*>> components;
};

// An original outside the copied tree has no entry and is returned unchanged, so a reference to it
// keeps pointing at the same object.
detail::Life* lookupClone(const void* table, detail::Life* original) {
    const auto& lives = static_cast<const CloneMap*>(table)->lives;
    auto it = lives.find(original);
    return it == lives.end() ? original : it->second;
}
}  // namespace

Runtime* Runtime::current() { return g_current; }

// previous_ takes the old g_current in the initializer list, before the body replaces it.
// scheduler_ keeps a reference to clock_, which is declared ahead of it and therefore outlives it.
Runtime::Runtime() : scheduler_(clock_), scenes_(*this), previous_(g_current) {
    g_current = this;
    liveComponents_.reserve(1024);
    behaviours_.reserve(256);
    startQueue_.reserve(256);
    flipping_.reserve(256);
    destroyQueue_.reserve(64);
    destroyWork_.reserve(64);
    delayedCalls_.reserve(64);
    trackedMoves_.reserve(256);
}

// The loop repeats because an OnDestroy may create new objects. Roots are held as Refs since
// destroying one may take another with it. Systems go after the objects, so they still exist while
// the last callbacks run.
Runtime::~Runtime() {
    // Everything is torn down as in a scene unload: OnDisable, then OnDestroy.
    while (!objects_.empty()) {
        std::vector<Ref<GameObject>> roots;
        for (auto& o : objects_)
            if (!o->transform_.parent_) roots.emplace_back(o.get());
        for (auto& r : roots)
            if (r) destroyNow(*r);
    }
    systemLookups_.clear();
    systems_.clear();
    if (g_current == this) g_current = previous_;
}

// ---- frame loop ---------------------------------------------------------------------------

void Runtime::step(float realDeltaTime) {
    // The comparison with 0 does not catch NaN, hence the isfinite test. A refused value still
    // gives a full frame, with no time added.
    if (!std::isfinite(realDeltaTime) || realDeltaTime < 0) {
        log("Frame time ", realDeltaTime, " is not a usable duration; stepping a frame of 0 s");
        realDeltaTime = 0;
    }
    inFrame_ = true;
    const float real = realDeltaTime;
    // The cap limits game time but not real time. With a maximum of 1/3 s and a time scale of 2, a
    // stall of 1 s adds 1 s to realTime_ and about 0.667 s to gameTime_. It also bounds how many
    // fixed steps one frame must catch up.
    const float unscaled = std::min(real, time_.maximumDeltaTime);
    const float dt = unscaled * time_.timeScale;
    realTime_ += real;
    gameTime_ += dt;
    ++time_.frameCount;
    // Totals are summed as doubles and narrowed just for reading, so float rounding does not build
    // up over a long run.
    time_.time = float(gameTime_);
    time_.deltaTime = dt;
    time_.unscaledDeltaTime = unscaled;
    time_.realtimeSinceStartup = float(realTime_);
    clock_.frame = time_.frameCount;
    clock_.time = gameTime_;
    clock_.realtime = realTime_;

    input_.beginFrame();

    accumulator_ += dt;
    // With steps of 0.02 s, a frame of 0.05 s runs two and leaves 0.01 s; the next such frame then
    // has 0.06 s and runs three. The epsilon lets a sum that rounding left a hair short count as a
    // whole step, so the remainder can dip slightly below zero.
    while (accumulator_ + kStepEpsilon >= time_.fixedDeltaTime) {
        accumulator_ -= time_.fixedDeltaTime;
        fixedStep();
    }

    // Start has to come before the first Update. A component first enabled during Update is not
    // started until a later flush, so it gets no LateUpdate in this frame.
    flushStarts();
    runPass(&Component::Update, kUpdateHook);
    flushDestroyed();
    scheduler_.runUpdateMoment();
    runDelayedCalls();
    runTimedDestroys();
    scenes_.update();
    flushDestroyed();
    // The size is read again on each turn because an update may create a system through system(),
    // which appends to this list; the new one is then updated in the same frame.
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->update(dt);
    flushDestroyed();

    runPass(&Component::LateUpdate, kLateUpdateHook);
    flushDestroyed();

    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->render();
    clock_.inEndOfFrame = true;
    scheduler_.runEndOfFrameMoment();
    clock_.inEndOfFrame = false;
    flushDestroyed();
    // Pending scene work waits until the passes and the end-of-frame routines are over, so none of
    // them sees its scene replaced midway. The flush after it clears destroys that this work
    // queued.
    scenes_.applyPending();
    flushDestroyed();
    for (size_t i = 0; i < endOfFrameHooks_.size(); ++i) endOfFrameHooks_[i]();
    inFrame_ = false;
}

// Written as a negated comparison so that NaN is refused too. Zero would keep the accumulator loop
// in step from ever ending. A change made inside a fixed step counts from the next one, since the
// running step has already copied its length.
void Runtime::setFixedDeltaTime(float seconds) {
    if (!(seconds > 0) || !std::isfinite(seconds)) {
        log("Physics step of ", seconds, " s refused; it stays ", time_.fixedDeltaTime, " s");
        return;
    }
    time_.fixedDeltaTime = seconds;
}

// Zero is accepted and pauses the game: Update still runs with a deltaTime of 0, real time goes
// on, and the accumulator gains nothing.
void Runtime::setTimeScale(float scale) {
    if (!(scale >= 0) || !std::isfinite(scale)) {
        log("Time scale ", scale, " refused; it stays ", time_.timeScale);
        return;
    }
    time_.timeScale = scale;
}

// Raising the depth keeps the scopes opened by the flushes from reaching zero and entering settle
// again. The loop goes on because a load can queue destroys and an OnDestroy can ask for a load.
void Runtime::settle() {
    // Outside a frame, once the outermost callback has returned: apply what it asked for.
    ++callbackDepth_;
    while (!destroyQueue_.empty() || scenes_.loadPending()) {
        flushDestroyed();
        scenes_.applyPending();
    }
    --callbackDepth_;
}

// For the length of the step, time_ shows the fixed clock, and the frame's values are put back at
// the end. fixedTime_ is a sum of step lengths, so it can differ from gameTime_ by what the
// accumulator still holds.
void Runtime::fixedStep() {
    const float dt = time_.fixedDeltaTime;
    fixedTime_ += dt;
    ++clock_.fixedStep;
    clock_.fixedMomentAhead = true;
    clock_.inFixedStep = true;
    const float frameDelta = time_.deltaTime;
    time_.inFixedStep = true;
    time_.deltaTime = dt;
    time_.time = float(fixedTime_);
    time_.fixedTime = float(fixedTime_);

    flushStarts();
    runPass(&Component::FixedUpdate, kFixedUpdateHook);
    flushDestroyed();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->fixedStep(dt);
    flushDestroyed();
    // Lowered before the routines resume, so a routine that starts waiting again during this run
    // finds the step's moment already passed.
    clock_.fixedMomentAhead = false;
    scheduler_.runFixedMoment();
    flushDestroyed();

    clock_.inFixedStep = false;
    time_.inFixedStep = false;
    time_.deltaTime = frameDelta;
    time_.time = float(gameTime_);
}

// Calls one hook on the components that take it and have been started. Callbacks may append to
// behaviours_ and move its storage, so entries are reached by index and the component pointer is
// copied out before the call.
void Runtime::runPass(void (Component::*hook)(), uint8_t hookBit) {
    const size_t n = behaviours_.size();  // components enabled during the pass wait for the next
    // Both bits must be present: the hook's own and kStarted. An enabled component whose Start is
    // still due is therefore passed over.
    const uint8_t want = hookBit | kStarted;
    constexpr size_t kAhead = 16;  // components live all over the heap: fetch them early
    for (size_t i = 0; i < n; ++i) {
        if (i + kAhead < n && (behaviours_[i + kAhead].hooks & want) == want)
            __builtin_prefetch(behaviours_[i + kAhead].component);
        Component* c = behaviours_[i].component;
        // The entry is checked right before its call, so a component disabled earlier in this
        // pass, whose slot is now null, is skipped.
        if (c && (behaviours_[i].hooks & want) == want) runCallback(*c, [c, hook] { (c->*hook)(); });
    }
    // Holes are closed only after the walk; moving entries during it would skip some components or
    // run them twice.
    if (behaviourHoles_ != 0) closeHoles();
}

// Packs both lists in place and keeps the enabling order. Stored indices are rewritten with the
// move: from [A, null, B], B goes from 2 to 1. A stale index would make removeBehaviour clear
// another component's slot.
void Runtime::closeHoles() {
    size_t out = 0;
    for (const Behaviour& b : behaviours_)
        if (b.component) {
            b.component->behaviourIndex_ = out;
            behaviours_[out++] = b;
        }
    behaviours_.resize(out);
    out = 0;
    for (Component* c : liveComponents_)
        if (c) {
            c->liveIndex_ = out;
            liveComponents_[out++] = c;
        }
    liveComponents_.resize(out);
    behaviourHoles_ = 0;
}

// The size is read afresh, so components enabled by a Start get their own Start in the same flush.
// Null entries belong to components destroyed while waiting.
void Runtime::flushStarts() {
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i];
        if (!c) continue;
        c->inStartQueue_ = false;
        // A component disabled before its turn leaves the queue unstarted; refreshComponent queues
        // it again when it is next enabled.
        if (c->live_ && !c->started_) {
            // Set before the call, so a Start that disables and enables its own component does not
            // queue a second Start.
            c->started_ = true;
            if (c->behaviourIndex_ != kNoIndex) behaviours_[c->behaviourIndex_].hooks |= kStarted;
            runCallback(*c, [c] { c->Start(); });
        }
    }
    startQueue_.clear();
}

void Runtime::addBehaviour(Component& c) {
    c.liveIndex_ = liveComponents_.size();
    liveComponents_.push_back(&c);
    // A component without frame hooks stays out of the pass list but remains in liveComponents_,
    // which the pause and quit messages walk.
    if (c.frameHooks_ == 0) return;
    c.behaviourIndex_ = behaviours_.size();
    // A component enabled again after its Start carries kStarted at once and joins the passes
    // without another Start.
    behaviours_.push_back({&c, uint8_t(c.frameHooks_ | (c.started_ ? kStarted : 0))});
}

// Slots are nulled, not erased, because a pass or a message walk may be under way and the other
// components' indices must hold.
void Runtime::removeBehaviour(Component& c) {
    if (c.liveIndex_ == kNoIndex) return;
    liveComponents_[c.liveIndex_] = nullptr;
    c.liveIndex_ = kNoIndex;
    if (c.behaviourIndex_ != kNoIndex) {
        behaviours_[c.behaviourIndex_] = {nullptr, 0};
        c.behaviourIndex_ = kNoIndex;
    }
    // Counts removals from either list; closeHoles resets it, and runPass just tests whether it is
    // zero.
    ++behaviourHoles_;
}

// ---- activation ---------------------------------------------------------------------------

bool Runtime::wantsActive(const GameObject& go) {
    // The parent's stored state is used, not worked out up the chain, so a parent must be updated
    // before its children. An object without a parent depends on its own flags alone.
    const Transform* parent = go.transform_.parent_;
    return go.activeSelf_ && !go.held_ && !go.destroying_ && (!parent || parent->gameObject().activeInHierarchy_);
}

// Sets the object first because wantsActive reads the parent's state for the children. A child
// whose state does not change is not entered: switching on a root leaves a child with activeSelf_
// false, and everything below it, as they were.
void Runtime::markActive(GameObject& go, bool active) {
    go.activeInHierarchy_ = active;
    flipping_.push_back(&go);
    for (Transform* child : go.transform_.children_) {
        GameObject& c = child->gameObject();
        if (c.activeInHierarchy_ != active && wantsActive(c) == active) markActive(c, active);
    }
}

// Returns at once when the stored state is already right, so callers may ask after any change that
// could matter.
void Runtime::refreshActive(GameObject& go) {
    const bool want = wantsActive(go);
    if (want == go.activeInHierarchy_) return;
    CallbackScope scope(*this);
    // The whole subtree changes state first, so a callback sees its children as they will be;
    // then components run in tree order, own components first. The list is a stack shared
    // with the refreshes that callbacks start.
    const size_t begin = flipping_.size();
    markActive(go, want);
    // Entries past end belong to refreshes started by callbacks; these cut the list back to their
    // own begin before they return, so this range stays intact.
    const size_t end = flipping_.size();
    for (size_t i = begin; i < end; ++i) {
        GameObject& o = *flipping_[i];
        // A callback may flip an object again; its own refresh has then handled it.
        for (size_t j = 0; j < o.components_.size() && o.activeInHierarchy_ == want; ++j)
            refreshComponent(*o.components_[j]);
    }
    flipping_.resize(begin);
}

// Brings one component in line with its object: Awake, then OnEnable or OnDisable, then routines
// and the start queue. Awake runs once, when the object is first active, even if the component
// itself is disabled.
void Runtime::refreshComponent(Component& c) {
    CallbackScope scope(*this);
    GameObject& go = *c.owner_;
    if (go.activeInHierarchy_ && !c.awoken_ && !c.destroying_) {
        c.awoken_ = true;
        runCallback(c, [&c] { c.Awake(); });
    }
    // Worked out after Awake, which may have changed the flags. A component that disables itself
    // in Awake gets no OnEnable.
    const bool want = c.enabled_ && go.activeInHierarchy_ && !c.destroying_;
    if (want != c.live_) {
        // Stored before the callback, so a refresh from inside OnEnable or OnDisable sees no
        // change left and does not repeat it.
        c.live_ = want;
        if (want) {
            addBehaviour(c);
            if (!c.started_ && !c.inStartQueue_) {
                c.inStartQueue_ = true;
                startQueue_.push_back(&c);
            }
            runCallback(c, [&c] { c.OnEnable(); });
        } else {
            removeBehaviour(c);
            runCallback(c, [&c] { c.OnDisable(); });
        }
    }
    // Routines end with their object's activity, not with the component's enabled flag.
    if ((!go.activeInHierarchy_ || c.destroying_) && c.routines_) scheduler_.stopAll(c);
    // The entry is nulled, not erased, since flushStarts may be walking the queue by index. Left
    // in place, it would point at a deleted component.
    if (c.destroying_ && c.inStartQueue_) {
        std::replace(startQueue_.begin(), startQueue_.end(), &c, static_cast<Component*>(nullptr));
        c.inStartQueue_ = false;
    }
}

void Runtime::onComponentAttached(Component& c) {
    // Components of a held object wait for endCreationBatch, whose refreshActive reaches them.
    if (!c.owner_->held_) refreshComponent(c);
}

void Runtime::stopRoutinesOf(Component& c) { scheduler_.stopAll(c); }

// ---- creation -----------------------------------------------------------------------------

GameObject& Runtime::createObject(std::string name, Transform* parent) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& go = *owned;
    // The object remembers its slot in objects_ so that deleteTree can remove it without a search.
    go.registryIndex_ = objects_.size();
    objects_.push_back(std::move(owned));
    go.scene_ = parent ? parent->gameObject().scene_ : activeScene_;
    // Attached before activation, so Awake already sees the parent and an inactive parent keeps
    // the new object inactive.
    if (parent) go.transform_.attachTo(parent);
    // held_ makes wantsActive refuse the object, so it can be filled in before any callback runs.
    if (batchDepth_ > 0) {
        go.held_ = true;
        batchObjects_.emplace_back(go);
    } else {
        refreshActive(go);
    }
    return go;
}

void Runtime::beginCreationBatch() { ++batchDepth_; }

void Runtime::endCreationBatch() {
    // Batches nest and only the outermost end wakes the objects: instantiate with a position opens
    // two levels, and the inner end merely takes the depth from 2 to 1. An end without a begin is
    // ignored.
    if (batchDepth_ == 0 || --batchDepth_ > 0) return;
    CallbackScope scope(*this);
    std::vector<Ref<GameObject>> created;
    // Taken out first, so a batch opened by an Awake collects its objects in an empty list and
    // does not disturb this walk.
    created.swap(batchObjects_);
    // Every hold is lifted before the first refresh. Waking a parent walks down to its children,
    // and a child still held would be left out of that walk.
    for (auto& r : created)
        if (r) r->held_ = false;
    for (auto& r : created)
        if (r) refreshActive(*r);
}

// Builds the copy's objects and blank components, and records who stands for whom. Fields are left
// to instantiate, since one may refer to a part of the tree not copied yet. The caller must hold a
// creation batch open, or Awake would run on half-built copies.
GameObject& Runtime::cloneTree(GameObject& original, Transform* parent, void* mapPtr) {
    auto& map = *static_cast<CloneMap*>(mapPtr);
    // The copy may be placed inside the tree being copied: take the children before it exists.
    const std::vector<Transform*> children = original.transform_.children_;
    GameObject& copy = createObject(original.name_, parent);
    copy.tag_ = original.tag_;
    copy.layer_ = original.layer_;
    copy.activeSelf_ = original.activeSelf_;
    copy.transform_.localPosition_ = original.transform_.localPosition_;
    copy.transform_.localRotation_ = original.transform_.localRotation_;
    copy.transform_.localScale_ = original.transform_.localScale_;
    // The object and its transform are recorded separately because a reference may name either
    // one.
    map.lives[original.life()] = copy.life();
    map.lives[original.transform_.life()] = copy.transform_.life();
    for (auto& c : original.components_) {
        if (c->destroying_) continue;
        std::unique_ptr<Component> blank = c->cloneBlank();
        if (!blank) {
            log("A component of '", original.name_, "' cannot be copied and is left out of the copy");
            continue;
        }
        Component* b = blank.get();
        b->frameHooks_ = c->frameHooks_;
        copy.attach(std::move(blank));
        map.lives[c->life()] = b->life();
        map.components.emplace_back(c.get(), b);
    }
    for (Transform* child : children) cloneTree(child->gameObject(), &copy.transform_, &map);
    return copy;
}

// Works in two rounds: cloneTree makes the whole tree, then fields are copied with references
// redirected through the finished map. The batch keeps Awake back until both are done.
GameObject& Runtime::instantiate(GameObject& original, Transform* parent) {
    beginCreationBatch();
    CloneMap map;
    GameObject& root = cloneTree(original, parent, &map);
    {
        // The inner block ends the redirection before the batch closes, so references copied by an
        // Awake are not redirected.
        RefRemapScope remap(&map, &lookupClone);
        for (auto [from, to] : map.components) to->copyFieldsFrom(*from);
    }
    endCreationBatch();
    return root;
}

GameObject& Runtime::instantiate(GameObject& original, vec3 position, quat rotation, Transform* parent) {
    // This outer batch outlasts the one in the inner instantiate, so Awake sees the final position
    // and rotation.
    beginCreationBatch();
    GameObject& root = instantiate(original, parent);
    root.transform_.setPosition(position);
    root.transform_.setRotation(rotation);
    endCreationBatch();
    return root;
}

void Runtime::reparent(GameObject& go, Transform* parent, bool worldPositionStays) {
    Transform& t = go.transform_;
    // World values are read before detaching, while the old parent still counts.
    const vec3 p = t.position();
    const quat r = t.rotation();
    const vec3 s = t.lossyScale();
    t.detachFromParent();
    if (parent) {
        t.attachTo(parent);
        setSceneRecursive(go, parent->gameObject().scene_);
    }
    if (worldPositionStays) {
        t.setPosition(p);
        t.setRotation(r);
        // Dividing by the new parent's scale keeps the size seen in the world: a world scale of 2
        // under a parent scaled by 4 becomes 0.5 locally. On an axis where the parent's scale is
        // 0, the world value is taken over to avoid dividing by zero.
        const vec3 ps = parent ? parent->lossyScale() : vec3(1);
        t.localScale_ = vec3(ps.x ? s.x / ps.x : s.x, ps.y ? s.y / ps.y : s.y, ps.z ? s.z / ps.z : s.z);
    }
    t.changed();
    // The new parent may be inactive where the old one was active, or the other way round.
    refreshActive(go);
}

void Runtime::noteTrackedMove(Transform& t) { trackedMoves_.push_back(&t); }

// The list holds plain pointers, so a transform must be taken out before it is deleted.
void Runtime::forgetTrackedMove(Transform& t) { std::erase(trackedMoves_, &t); }

void Runtime::setSceneRecursive(GameObject& go, int scene) {
    go.scene_ = scene;
    for (Transform* c : go.transform_.children_) setSceneRecursive(c->gameObject(), scene);
}

void Runtime::dontDestroyOnLoad(GameObject& go) {
    // unloadScene picks roots by their scene id, so the mark has to be on the root; a marked child
    // would still go with its parent.
    GameObject& root = go.transform_.root().gameObject();
    if (&root != &go) log("DontDestroyOnLoad only works for root objects; keeping '", root.name_, "' instead");
    setSceneRecursive(root, SceneManager::kKeptScene);
}

// ---- destruction --------------------------------------------------------------------------

void Runtime::destroy(GameObject& object, float delay) {
    // Measured in game time, so a time scale of 0 holds the countdown. At game time 10, a delay of
    // 2 falls due at 12. Until then the object is not marked and can still be found.
    if (delay > 0) {
        timedDestroys_.push_back({Ref<Object>(&object), gameTime_ + delay});
        return;
    }
    if (object.destroyPending_) return;
    // Marks the subtree at once, so lookups by tag, type or path start skip it although it lives
    // on until the flush.
    markDestroyPending(object);
    requestDestroy(object);
}

void Runtime::destroy(Component& component, float delay) {
    if (delay > 0) {
        timedDestroys_.push_back({Ref<Object>(&component), gameTime_ + delay});
        return;
    }
    requestDestroy(component);
}

void Runtime::markDestroyPending(GameObject& go) {
    go.destroyPending_ = true;
    for (Transform* c : go.transform_.children_) markDestroyPending(c->gameObject());
}

void Runtime::requestDestroy(Object& target) {
    destroyQueue_.emplace_back(&target);
    if (!deferring()) flushDestroyed();
}

// Requests made by callbacks go to destroyQueue_ while destroyWork_ is walked, and the outer loop
// takes them in the next round: if A's OnDestroy destroys B, B goes in this same flush. The scope
// keeps deferring() true, so such a request cannot start a nested flush that would swap the list
// being walked.
void Runtime::flushDestroyed() {
    CallbackScope scope(*this);
    while (!destroyQueue_.empty()) {
        destroyWork_.swap(destroyQueue_);
        for (auto& ref : destroyWork_) {
            Object* o = ref.get();
            // The target went earlier, for example with its parent's tree.
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o))
                destroyNow(*go);
            else if (auto* c = dynamic_cast<Component*>(o))
                destroyNow(*c);
        }
        destroyWork_.clear();
    }
}

void Runtime::destroyNow(GameObject& go) {
    if (go.destroying_) return;
    CallbackScope scope(*this);
    // Every object of the tree is flagged first so that no callback can bring it back; the
    // tree is walked parent first, children in order, as activation does.
    if (destroyDepth_ == destroyTrees_.size()) destroyTrees_.emplace_back();
    // The reference stays valid when a nested destroy appends another list, because a deque does
    // not move its elements on emplace_back.
    std::vector<GameObject*>& tree = destroyTrees_[destroyDepth_];
    struct Level {
        size_t& depth;
        ~Level() { --depth; }
    } level{++destroyDepth_};
    tree.clear();
    collectTree(go, tree);
    for (GameObject* o : tree) {
        o->destroying_ = true;
        o->destroyPending_ = true;
    }
    // Deactivates the whole tree first, so OnDisable has run throughout before the first
    // OnDestroy.
    refreshActive(go);
    for (GameObject* o : tree) {
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            c.destroying_ = true;
            // Also needed where the object was already inactive: with destroying_ set, it stops
            // routines and drops a waiting Start.
            refreshComponent(c);
            // A component that never woke gets no OnDestroy.
            if (c.awoken_) runCallback(c, [&c] { c.OnDestroy(); });
        }
    }
    // Takes the object out of its parent's child list, which would otherwise keep a pointer to
    // deleted memory.
    go.transform_.detachFromParent();
    deleteTree(go);
}

void Runtime::collectTree(GameObject& go, std::vector<GameObject*>& out) {
    out.push_back(&go);
    for (Transform* c : go.transform_.children_) collectTree(c->gameObject(), out);
}

void Runtime::deleteTree(GameObject& go) {
    while (!go.transform_.children_.empty()) {
        Transform* child = go.transform_.children_.back();
        go.transform_.children_.pop_back();
        child->parent_ = nullptr;
        deleteTree(child->gameObject());
    }
    // Read after the children are gone, since deleting them can move this object. In slot 3 of
    // four, with a child in slot 1, it lands in slot 1 when the child is removed.
    const size_t index = go.registryIndex_;
    // The last object fills the freed slot and learns its new index. The deleted one is held in
    // owned until the registry is consistent again, and only then destroyed.
    std::unique_ptr<GameObject> owned = std::move(objects_[index]);
    if (index + 1 != objects_.size()) {
        objects_[index] = std::move(objects_.back());
        objects_[index]->registryIndex_ = index;
    }
    objects_.pop_back();
    owned.reset();
}

void Runtime::destroyNow(Component& c) {
    if (c.destroying_) return;
    CallbackScope scope(*this);
    c.destroying_ = true;
    refreshComponent(c);
    if (c.awoken_) runCallback(c, [&c] { c.OnDestroy(); });
    // The position is looked up after OnDestroy, which may have added components. erase keeps the
    // order of the others.
    auto& list = c.owner_->components_;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == &c) {
            list.erase(list.begin() + long(i));
            break;
        }
}

void Runtime::unloadScene(int scene) {
    CallbackScope scope(*this);
    // Collected before destroying anything, because deleteTree reorders objects_. Refs cover a
    // root that goes while an earlier one is being destroyed.
    std::vector<Ref<GameObject>> roots;
    for (auto& o : objects_)
        if (o->scene_ == scene && !o->transform_.parent_) roots.emplace_back(o.get());
    for (auto& r : roots)
        if (r) destroyNow(*r);
}

// ---- delayed work -------------------------------------------------------------------------

void Runtime::addDelayedCall(Component& c, uint64_t hash, float delay, float repeat) {
    if (!std::isfinite(delay) || !std::isfinite(repeat)) {
        log("Invoke on '", c.owner_->name_, "' with delay ", delay, " and repeat ", repeat, " was ignored");
        return;
    }
    // A negative delay counts as 0 and a negative repeat as a single call. The frame number keeps
    // a call asked for in frame 10 with no delay from running before frame 11.
    delayedCalls_.push_back({Ref<Component>(&c), hash, gameTime_ + std::max(delay, 0.0f), std::max(repeat, 0.0f),
                             time_.frameCount, false});
}

void Runtime::cancelDelayedCalls(const Component& c, uint64_t hash, bool all) {
    // Entries are just flagged here, because a callback may cancel while runDelayedCalls is
    // walking the list; that method erases them.
    for (auto& d : delayedCalls_)
        if (d.target.get() == &c && (all || d.hash == hash)) d.cancelled = true;
}

bool Runtime::hasDelayedCall(const Component& c, uint64_t hash) const {
    // A single call is flagged before it runs, so from inside its own method it no longer counts
    // as waiting.
    for (auto& d : delayedCalls_)
        if (!d.cancelled && d.target.get() == &c && d.hash == hash) return true;
    return false;
}

void Runtime::runDelayedCalls() {
    // Calls added by the callbacks land past n and wait for a later frame.
    const size_t n = delayedCalls_.size();
    bool anyDone = false;
    for (size_t i = 0; i < n; ++i) {
        DelayedCall& d = delayedCalls_[i];
        Component* target = d.target.get();
        if (!target) d.cancelled = true;
        if (d.cancelled) {
            anyDone = true;
            continue;
        }
        if (d.frame >= time_.frameCount || gameTime_ + kTimeEpsilon < d.due) continue;
        const uint64_t hash = d.hash;
        if (d.repeat > 0) {
            // Counted from the due time, not from now, so lateness does not add up: due at 1.0
            // with repeat 0.5 and run at 1.02, it is next due at 1.5. After a long gap it catches
            // up by one call per frame.
            d.due += d.repeat;
        } else {
            d.cancelled = true;
            anyDone = true;
        }
        runCallback(*target, [target, hash] { target->callMethod(hash); });  // `d` may move now
    }
    if (anyDone) std::erase_if(delayedCalls_, [](const DelayedCall& d) { return d.cancelled; });
}

void Runtime::runTimedDestroys() {
    if (timedDestroys_.empty()) return;
    bool any = false;
    for (size_t i = 0; i < timedDestroys_.size(); ++i) {
        if (gameTime_ + kTimeEpsilon < timedDestroys_[i].due) continue;
        any = true;
        Object* o = timedDestroys_[i].target.get();
        // An empty target marks the entry as done for the erase below, which also drops entries
        // whose object was destroyed earlier.
        timedDestroys_[i].target.reset();
        if (auto* go = dynamic_cast<GameObject*>(o))
            destroy(*go);
        else if (auto* c = dynamic_cast<Component*>(o))
            destroy(*c);
    }
    if (any) std::erase_if(timedDestroys_, [](const TimedDestroy& t) { return !t.target; });
}

// ---- finding and messages -----------------------------------------------------------------

GameObject* Runtime::findWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (o->activeInHierarchy_ && !o->destroyPending_ && o->tag_ == tag) return o.get();
    return nullptr;
}

void Runtime::findAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
    for (auto& o : objects_)
        if (o->activeInHierarchy_ && !o->destroyPending_ && o->tag_ == tag) out.push_back(o.get());
}

namespace {
// Goes one path part deeper per call and tries siblings of the same name in turn: for "B/C", a
// first B without a C does not end the search. An empty rest means the path is used up.
GameObject* descend(GameObject& from, std::string_view rest, bool includeInactive) {
    if (rest.empty()) return &from;
    const size_t slash = rest.find('/');
    const std::string_view part = rest.substr(0, slash);
    const std::string_view tail = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    for (Transform* c : from.transform().children()) {
        GameObject& g = c->gameObject();
        if (g.name() != part || (!includeInactive && !g.activeInHierarchy())) continue;
        if (GameObject* hit = descend(g, tail, includeInactive)) return hit;
    }
    return nullptr;
}

GameObject* findPath(const std::vector<std::unique_ptr<GameObject>>& objects, std::string_view path,
                     bool includeInactive) {
    // A leading slash limits the first name to objects without a parent: "/Menu/Button" needs a
    // root called Menu, while "Menu/Button" accepts a Menu at any depth.
    const bool fromRoot = !path.empty() && path.front() == '/';
    if (fromRoot) path.remove_prefix(1);
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    for (auto& o : objects) {
        if (o->name() != first || o->destroyPending()) continue;
        if (!includeInactive && !o->activeInHierarchy()) continue;
        if (fromRoot && o->transform().parent()) continue;
        if (GameObject* hit = descend(*o, rest, includeInactive)) return hit;
    }
    return nullptr;
}
}  // namespace

GameObject* Runtime::find(std::string_view path) const { return findPath(objects_, path, false); }
GameObject* Runtime::findAnywhere(std::string_view path) const { return findPath(objects_, path, true); }

int Runtime::sendMessage(GameObject& target, std::string_view name) {
    CallbackScope scope(*this);
    const uint64_t h = hashName(name);
    int ran = 0;
    // The size is read on each turn because a handler may attach components; one that has the
    // method is then called as well.
    for (size_t i = 0; i < target.components_.size(); ++i) {
        Component* c = target.components_[i].get();
        if (c->hasMethod(h)) {
            ++ran;
            runCallback(*c, [c, h] { c->callMethod(h); });
        }
    }
    if (ran == 0) log("SendMessage ", name, " has no receiver!");
    return ran;
}

// ---- application --------------------------------------------------------------------------

void Runtime::setApplicationPaused(bool paused) {
    CallbackScope scope(*this);
    // Null entries are components disabled since holes were last closed. Components enabled by a
    // callback join the end of the list and are told too.
    for (size_t i = 0; i < liveComponents_.size(); ++i)
        if (Component* c = liveComponents_[i]) runCallback(*c, [c, paused] { c->OnApplicationPause(paused); });
}

void Runtime::playerLeavesApplication(bool left) {
    input_.note(InputEvent::at(left ? InputEvent::Kind::AppLeft : InputEvent::Kind::AppBack));
    setApplicationPaused(left);
}

void Runtime::quit() {
    if (quitRequested_) return;
    // Set before the callbacks, so an OnApplicationQuit that calls quit again returns at once.
    quitRequested_ = true;
    CallbackScope scope(*this);
    for (size_t i = 0; i < liveComponents_.size(); ++i)
        if (Component* c = liveComponents_[i]) runCallback(*c, [c] { c->OnApplicationQuit(); });
    for (size_t i = 0; i < endOfFrameHooks_.size(); ++i) endOfFrameHooks_[i]();
}

}  // namespace engine
