// Stopping a routine while it waits destroys what its wait holds exactly once; run under the
// sanitizers, these catch compilers that destroy a wait's temporaries twice.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/stepping.h"

using namespace engine;

namespace {

// GCC before 13 destroys those temporaries twice; the project builds with clang for that reason.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ < 13
#define SKIP_ON_OLD_GCC() GTEST_SKIP() << "this compiler destroys a suspended co_await's temporaries twice"
#else
#define SKIP_ON_OLD_GCC() (void)0
#endif

struct Loader : Component {
    Routine<> Load() {
        auto op = runtime().scenes().loadSceneAsync("B");
        // Keeps scene B from taking over until the wait below has seen the load nearly done.
        op->allowSceneActivation = false;
        co_await WaitUntil([op] { return op->progress() >= 0.9f; });
        op->allowSceneActivation = true;
        // The switch to B unloads this object while the routine is suspended here, so the wait's
        // copy of op is released by the stop, not by the routine finishing.
        co_await WaitUntil([op] { return op->isDone(); });
    }
    void Start() override { startCoroutine(Load()); }
};

TEST(RoutineStop, ALoaderUnloadedByItsOwnSceneSwitchLetsGoOfTheLoad) {
    SKIP_ON_OLD_GCC();
    Runtime rt;
    rt.scenes().add("A", [](Runtime& r) { r.createObject("Loader").addComponent<Loader>(); });
    rt.scenes().add("B", [](Runtime& r) { r.createObject("Next"); });
    rt.scenes().loadScene("A");
    frames(rt, 20);
    EXPECT_EQ(rt.scenes().activeSceneName(), "B");
    EXPECT_NE(rt.find("Next"), nullptr);
}

struct Waits : Component {
    std::weak_ptr<int> held;
    Routine<int> Child() {
        // Too long for the string's inline buffer, so the text owns heap memory and freeing it
        // twice would be detected.
        std::string text(100, 'x');
        co_await NextFrame{};
        co_await NextFrame{};
        co_return int(text.size());
    }
    Routine<> Parent() { co_await Child(); }
    Routine<> Condition() {
        // The value stays 1, so the condition is never met and the routine can only be ended from
        // outside. held watches without owning.
        auto shared = std::make_shared<int>(1);
        held = shared;
        co_await WaitUntil([shared] { return *shared == 2; });
    }
};

TEST(RoutineStop, DeactivationWhileWaitingOnTemporariesFreesThemOnce) {
    SKIP_ON_OLD_GCC();
    Runtime rt;
    GameObject& go = rt.createObject("Waits");
    auto& w = go.addComponent<Waits>();
    w.startCoroutine(w.Parent());
    w.startCoroutine(w.Condition());
    frames(rt, 1);
    EXPECT_FALSE(w.held.expired());
    go.setActive(false);
    // Expired right after the call: deactivation destroys the waiting routine with its captures at
    // once, not at the next step.
    EXPECT_TRUE(w.held.expired());
    EXPECT_EQ(w.runningRoutineCount(), 0u);
    frames(rt, 2);
}

}  // namespace
