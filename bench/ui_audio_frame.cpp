// Menus and sound in a frame: a menu's worth of panels, labels, images and buttons laid out for
// the screen every frame, fill bars and labels changing, a pressed button, a sound effect every
// frame and music restarting now and then. Steady state must allocate nothing.

#include <benchmark/benchmark.h>

#include <vector>

#include "allocation_counter.h"

#include "platform/engine/audio/audio_source.h"
#include "platform/engine/runtime.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/text.h"
#include "run/sound_manager.h"

namespace {

using namespace engine;

// The constructor builds the widgets once; frame() then changes one row at a time and steps the
// runtime. bars, labels and buttons get one entry each per row, in the same order, so one index
// names three widgets of the same row. The click listeners hold this object's address, so a Scene
// must stay where it was built.
struct Scene {
    Runtime runtime;
    std::vector<Image*> bars;
    std::vector<Text*> labels;
    std::vector<Button*> buttons;
    SoundManager* sound = nullptr;
    int clicks = 0;

    explicit Scene(int panels) {
        GameObject& canvas = runtime.createObject("Canvas");
        canvas.addComponent<Canvas>();
        for (int p = 0; p < panels; ++p) {
            GameObject& panel = runtime.createObject("Panel", &canvas.transform());
            panel.addComponent<RectTransform>().stretchToParent();
            panel.addComponent<CanvasGroup>();
            panel.addComponent<Image>();
            for (int i = 0; i < 8; ++i) {
                GameObject& row = runtime.createObject("Row", &panel.transform());
                auto& rect = row.addComponent<RectTransform>();
                rect.anchorMin = {0, 1};
                rect.anchorMax = {1, 1};
                rect.sizeDelta = {-20, 60};
                // Rows are 60 high and 70 apart, which leaves a gap of 10: row 0 sits at -40, row
                // 1 at -110 and row 7 at -530.
                rect.setAnchoredPosition({0, -40.0f - 70.0f * float(i)});
                auto& bar = row.addComponent<Image>();
                bar.type = ImageType::Filled;
                bars.push_back(&bar);
                GameObject& label = runtime.createObject("Label", &row.transform());
                label.addComponent<RectTransform>().stretchToParent();
                auto& text = label.addComponent<Text>();
                // Room taken now lets frame() assign its five-character texts without growing the
                // string.
                text.text.reserve(16);
                labels.push_back(&text);
                GameObject& press = runtime.createObject("Button", &row.transform());
                press.addComponent<RectTransform>().sizeDelta = {40, 40};
                press.addComponent<Image>();
                auto& button = press.addComponent<Button>();
                button.onClick.addListener([this] { ++clicks; });
                buttons.push_back(&button);
            }
        }
        GameObject& speaker = runtime.createObject("SoundManager");
        auto& effects = speaker.addComponent<AudioSource>();
        auto& music = speaker.addComponent<AudioSource>();
        music.loop = true;
        sound = &speaker.addComponent<SoundManager>();
        sound->SoundEffects = effects;
        sound->BgMusic = music;
        sound->audioClips = {{{AudioClip::create("coin", 0.3f), AudioClip::create("coin2", 0.3f)},
                              SoundTypeClass::SoundType::Coins},
                             {{AudioClip::create("menu", 30)}, SoundTypeClass::SoundType::Menu}};
    }

    void frame(int64_t n) {
        // The three lists are equally long, so n picks the same row in each: with 4 panels there
        // are 32 rows, and frame 33 works on row 1.
        Image& bar = *bars[size_t(n % int64_t(bars.size()))];
        // Each visit takes 0.05 off the bar, and a bar at 0.05 or less goes back to full, so the
        // amount set is never negative.
        bar.setFillAmount(bar.fillAmount() > 0.05f ? bar.fillAmount() - 0.05f : 1);
        Text& label = *labels[size_t(n % int64_t(labels.size()))];
        label.text.assign(n % 2 ? "00:59" : "01:00");
        buttons[size_t(n % int64_t(buttons.size()))]->press();
        sound->PlaySound(SoundTypeClass::SoundType::Coins);
        // Zero is a multiple of 100 too, so the music is first started on the very first frame.
        if (n % 100 == 0) sound->PlayBGGamePlay(SoundTypeClass::SoundType::Menu);
        runtime.step(0.02f);
    }
};

void UiAudioFrame(benchmark::State& state) {
    Scene scene(int(state.range(0)));
    int64_t n = 0;
    // n runs on into the measured loop. With 128 rows these 5000 frames reach each row at least 39
    // times, so what a widget allocates on first use falls before the count is taken.
    for (int i = 0; i < 5000; ++i) scene.frame(n++);  // the sound record has wrapped
    const int64_t before = bench::allocations.load();
    for (auto _ : state) scene.frame(n++);
    state.counters["allocs/frame"] =
        benchmark::Counter(double(bench::allocations.load() - before) / double(state.iterations()));
}
// The argument is the number of panels: 32 and 128 rows are laid out, while a frame changes just
// one of them.
BENCHMARK(UiAudioFrame)->Arg(4)->Arg(16);

}  // namespace

BENCHMARK_MAIN();
