// Animation and particles in a frame: a track's worth of looping hurdle clips, menu panels that
// open and close, and pooled bursts replayed. Steady state must allocate nothing.

#include <benchmark/benchmark.h>

#include "allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "platform/engine/animation/animation.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/particles/particle_system.h"
#include "platform/engine/runtime.h"

namespace {

using namespace engine;

// Owns the runtime and keeps plain pointers to its panels and bursts. They hold because the scene
// destroys no object: a closed panel is only deactivated, and frame() switches it on again.
struct Scene {
    Runtime runtime;
    std::vector<Animator*> panels;
    std::vector<ParticleSystem*> bursts;

    explicit Scene(int hurdles) {
        // One clip is shared by all hurdles. Its rotation names the child Arm, while its position
        // curve names no child.
        auto swing = std::make_shared<AnimationClip>("Swing", 1.0f, WrapMode::Loop);
        swing->rotation({{0, vec3(0)}, {0.5f, vec3(0, 0, 40)}, {1, vec3(0)}}, "Arm");
        swing->position({{0, vec3(0)}, {1, vec3(0, 1, 0)}});
        auto drop = std::make_shared<AnimationClip>("Down", 0.5f);
        drop->position({{0, vec3(0)}, {0.5f, vec3(0, -2, 0)}}, "Arm");
        for (int i = 0; i < hurdles; ++i) {
            GameObject& h = runtime.createObject("Hurdle");
            runtime.createObject("Arm", &h.transform());
            auto& anim = h.addComponent<Animation>();
            anim.addClip(swing);
            anim.addClip(drop);
            anim.play("Swing");
        }
        auto panel = std::make_shared<AnimatorController>("Panel");
        auto open = std::make_shared<AnimationClip>("Open", 0.25f);
        open->scale({{0, vec3(0)}, {0.25f, vec3(1)}});
        auto close = std::make_shared<AnimationClip>("Close", 0.25f);
        close->scale({{0, vec3(1)}, {0.25f, vec3(0)}});
        // Finishing Close deactivates the panel's object, and frame() reads that through
        // activeSelf to choose between closing and reopening.
        panel->addParameter("TriClose", AnimatorParameterType::Trigger)
            .addState({"Open", open})
            .addState({"Close", close, 1, false, StateEndAction::DeactivateObject})
            .addTransition({"", "Close", {{"TriClose"}}});
        for (int i = 0; i < 10; ++i) {
            auto& a = runtime.createObject("Panel").addComponent<Animator>();
            a.setController(panel);
            panels.push_back(&a);
        }
        for (int i = 0; i < 20; ++i) {
            auto& ps = runtime.createObject("Burst").addComponent<ParticleSystem>();
            ps.loop = false;
            ps.duration = 0.3f;
            bursts.push_back(&ps);
        }
    }

    void frame(int64_t n) {
        // Every few frames a panel closes or reopens and a burst fires, crossing fades on a hurdle.
        Animator& panel = *panels[size_t(n % int64_t(panels.size()))];
        // 7 and 10 share no factor, so each of the ten panels gets a turn every 70 frames. That is
        // 1.4 s at 0.02 s a step, longer than the 0.25 s Close clip, so a panel told to close is
        // off by its next turn and is then reopened.
        if (n % 7 == 0) {
            if (panel.gameObject().activeSelf())
                panel.setTrigger("TriClose");
            else
                panel.gameObject().setActive(true);
        }
        if (n % 5 == 0) bursts[size_t(n % int64_t(bursts.size()))]->play();
        runtime.step(0.02f);
    }
};

void AnimationFrame(benchmark::State& state) {
    Scene scene(int(state.range(0)));
    int64_t n = 0;
    // Closing and reopening one panel takes 140 frames, so 500 cover more than three rounds.
    // Whatever grows on first use has then grown before the count starts.
    for (int i = 0; i < 500; ++i) scene.frame(n++);  // every panel has opened and closed
    // Read after the warm-up, which leaves the scene's construction and first uses out of the
    // figure.
    const int64_t before = bench::allocations.load();
    for (auto _ : state) scene.frame(n++);
    // An average over all measured frames, so a rare allocation still shows: 5 in 1,000 frames
    // give 0.005.
    state.counters["allocs/frame"] =
        benchmark::Counter(double(bench::allocations.load() - before) / double(state.iterations()));
}
// The argument is the number of hurdles. Panels and bursts stay at 10 and 20, so the gap between
// the two results comes from the 300 extra hurdles.
BENCHMARK(AnimationFrame)->Arg(100)->Arg(400);

}  // namespace

BENCHMARK_MAIN();
