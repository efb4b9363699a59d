/*
 * Builds a small scene in code whose parts talk through one file-wide event. A Spinner raises the
 * event when it completes a turn, and the Announcer, subscribed while it is enabled, adds it to a
 * lap count. A routine started by the Announcer logs that count every half second and writes it
 * into the title text. buildSmokeDemo creates the objects inside one creation batch, and makes the
 * Announcer last because it needs the title's text.
 */
#include "smoke_demo.h"

#include <string>

#include "platform/engine/event.h"
#include "platform/engine/log.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/render/mesh_renderer.h"
#include "platform/engine/runtime.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/text.h"
#include "platform/settings/settings.h"

namespace {

engine::Event<> g_lap;

// Turns its object a full circle every two seconds and announces each lap.
class Spinner : public engine::Cloneable<Spinner> {
public:
    float degreesPerSecond = 180;
    void Update() override {
        const float step = degreesPerSecond * runtime().time().deltaTime;
        const float before = turned_;
        turned_ += step;
        transform().rotate(engine::vec3(0, step, 0));
        // Compares whole turns before and after the step, so a lap is noticed wherever the frames
        // fall: going from 358 to 361 degrees takes the quotient from 0 to 1. A step spanning
        // several turns still raises only once.
        if (int(turned_ / 360) > int(before / 360)) g_lap.raise();
    }

private:
    // Total degrees turned, not wrapped at 360, because the lap test in Update compares whole
    // turns.
    float turned_ = 0;
};

// Counts laps, ticks in a timed routine, answers a message by name and shows the count.
class Announcer : public engine::Cloneable<Announcer> {
public:
    engine::Ref<engine::Text> label;

    // Ties the string to the method for the invoke in Start; the two spellings must match.
    Announcer() { method<&Announcer::Cheer>("Cheer"); }
    // The lambda captures this while the event belongs to no component, so the token is kept for
    // OnDisable to take the subscription back.
    void OnEnable() override { token_ = g_lap.add(this, [this] { ++laps_; }); }
    void OnDisable() override { g_lap.remove(token_); }
    void Start() override {
        const int visits = platform::Settings::current().getInt("DemoVisits") + 1;
        platform::Settings::current().setInt("DemoVisits", visits);
        engine::log("[demo] this data folder has seen the demo ", visits, " time(s)");
        startCoroutine(Tick());
        invoke("Cheer", 1.5f);
    }
    void Cheer() { engine::log("[demo] cheer at t=", runtime().time().time, " s, frame ", runtime().time().frameCount); }

private:
    engine::Routine<> Tick() {
        for (int i = 1;; ++i) {
            // Waiting comes first, so tick 1 is reported about half a second after Start. The loop
            // has no end of its own.
            co_await engine::WaitForSeconds(0.5f);
            engine::log("[demo] tick ", i, " at t=", runtime().time().time, " s, laps so far ", laps_);
            // Tested on every tick: without a label the routine goes on logging.
            if (label) label->text = "Runtime demo: tick " + std::to_string(i) + ", laps " + std::to_string(laps_);
        }
    }
    int laps_ = 0;
    engine::Event<>::Token token_ = 0;
};

engine::GameObject& shape(engine::Runtime& rt, const char* name, engine::PrimitiveShape s, engine::Color c,
                          engine::vec3 at) {
    auto material = engine::Material::create(name);
    material->setColor(c);
    engine::GameObject& go = rt.createObject(name);
    go.transform().setPosition(at);
    go.addComponent<engine::MeshRenderer>(s, material);
    return go;
}

}  // namespace

void buildSmokeDemo(engine::Runtime& runtime) {
    engine::log("[demo] The game's scenes are not built yet: running the runtime's smoke demo.");
    runtime.beginCreationBatch();
    engine::GameObject& camera = runtime.createObject("Main Camera");
    camera.setTag("MainCamera");
    camera.transform().setPosition({0, 2.5f, -6});
    camera.transform().setEulerAngles({12, 0, 0});
    camera.addComponent<engine::Camera>();

    engine::GameObject& ground = shape(runtime, "Ground", engine::PrimitiveShape::Box, {0.35f, 0.75f, 0.35f}, {0, -0.6f, 10});
    ground.transform().setLocalScale({12, 0.2f, 30});

    engine::GameObject& spinner = shape(runtime, "Spinner", engine::PrimitiveShape::Box, {0.95f, 0.55f, 0.85f}, {-1.5f, 0.5f, 2});
    spinner.addComponent<Spinner>();
    // Cloned once the renderer and the Spinner are in place, so only the differences need setting
    // below.
    engine::GameObject& copy = runtime.instantiate(spinner);
    copy.setName("Spinner copy");
    copy.transform().setPosition({1.5f, 0.5f, 2});
    // At 90 degrees per second a turn takes four seconds against the first spinner's two, so
    // together they raise three laps every four seconds.
    copy.getComponent<Spinner>()->degreesPerSecond = 90;
    // The copy gets its own material before it is coloured, so the new colour cannot reach the
    // first spinner.
    copy.getComponent<engine::MeshRenderer>()->material = engine::Material::create("Copy");
    copy.getComponent<engine::MeshRenderer>()->material->setColor({0.55f, 0.65f, 1.0f});

    engine::GameObject& canvas = runtime.createObject("Canvas");
    canvas.addComponent<engine::RectTransform>();
    canvas.addComponent<engine::Canvas>();
    engine::GameObject& title = runtime.createObject("Title", &canvas.transform());
    auto& rect = title.addComponent<engine::RectTransform>();
    rect.anchorMin = {0, 1};
    rect.anchorMax = {1, 1};
    rect.pivot = {0.5f, 1};
    rect.sizeDelta = {0, 60};
    auto& text = title.addComponent<engine::Text>();
    text.text = "Runtime demo";
    text.fontSize = 24;
    text.alignment = engine::TextAnchor::MiddleCenter;
    text.color = engine::Color::white();

    runtime.createObject("Announcer").addComponent<Announcer>().label = &text;
    runtime.endCreationBatch();
}
