#include "smoke_demo.h"

#include "platform/engine/event.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "platform/engine/stepping.h"
#include "platform/settings/settings.h"

namespace {

engine::Event<> g_lap;

// Turns its object a full circle every two seconds and announces each lap.
class Spinner : public engine::Cloneable<Spinner> {
public:
    float degreesPerSecond = 180;
    void Update() override {
        const float before = turned_;
        turned_ += degreesPerSecond * runtime().time().deltaTime;
        transform().rotate(engine::vec3(0, degreesPerSecond * runtime().time().deltaTime, 0));
        if (int(turned_ / 360) > int(before / 360)) g_lap.raise();
    }

private:
    float turned_ = 0;
};

// Counts laps, ticks in a timed routine and answers a message by name.
class Announcer : public engine::Cloneable<Announcer> {
public:
    Announcer() { method<&Announcer::Cheer>("Cheer"); }
    void OnEnable() override { token_ = g_lap.add(this, [this] { ++laps; }); }
    void OnDisable() override { g_lap.remove(token_); }
    void Start() override {
        startCoroutine(Tick());
        invoke("Cheer", 1.5f);
    }
    void Cheer() { engine::log("[demo] cheer at t=", runtime().time().time, " s, frame ", runtime().time().frameCount); }

    int laps = 0;

private:
    engine::Routine<> Tick() {
        for (int i = 1;; ++i) {
            co_await engine::WaitForSeconds(0.5f);
            engine::log("[demo] tick ", i, " at t=", runtime().time().time, " s, laps so far ", laps);
        }
    }
    engine::Event<>::Token token_ = 0;
};

}  // namespace

int runSmokeDemo(engine::Runtime& runtime, float seconds) {
    engine::log("[demo] The game's scenes are not built yet: running the headless runtime's smoke demo.");
    engine::GameObject& root = runtime.createObject("Demo");
    root.addComponent<Spinner>();
    Announcer& announcer = root.addComponent<Announcer>();
    engine::GameObject& copy = runtime.instantiate(root);
    copy.setName("Demo copy");
    copy.getComponent<Spinner>()->degreesPerSecond = 90;

    engine::seconds(runtime, seconds, 1.0f / 60.0f);
    const int visits = platform::Settings::current().getInt("DemoVisits") + 1;
    platform::Settings::current().setInt("DemoVisits", visits);
    engine::log("[demo] this data folder has seen the demo ", visits, " time(s)");
    runtime.sendMessage(copy, "Cheer");

    const auto& t = runtime.time();
    engine::log("[demo] ", t.frameCount, " frames, ", t.time, " s of game time, ", announcer.laps,
                " laps heard from both spinners, ", runtime.objectCount(), " objects, ",
                runtime.scheduler().waitingCount(), " routines waiting");
    return 0;
}
