#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "autoplay.h"
#include "game_host.h"
#include "platform/engine/runtime.h"
#include "platform/engine/ui/press_button.h"
#include "platform/settings/settings.h"
#include "scenes/game_scenes.h"
#include "track/hurdle_manager.h"
#include "track/information_of_item.h"
#include "track/patch_detailing.h"
#include "track/probability_of_apple.h"

namespace {

// Every object of one patch as it is right after a layout: active or not, and where it sits.
// The variant a row draws and whether an apple or carrot shows are dice, not state, and an item's
// mesh spins from the first step it is live: those are left out.
struct Piece {
    int active;  // -1: drawn at random
    engine::vec3 position;
    engine::quat rotation;
    bool spins;
};
using Content = std::map<const engine::GameObject*, Piece>;

void read(const engine::Transform& node, bool drawn, bool spins, Content& out) {
    const engine::GameObject& o = node.gameObject();
    out[&o] = {drawn ? -1 : int(o.activeSelf()), node.localPosition(), node.localRotation(), spins};
    const bool rowGroup = o.getComponent<HurdleManager>() != nullptr;
    const ProbabilityOfApple* chance = o.getComponent<ProbabilityOfApple>();
    const InformationOfItem* item = o.getComponent<InformationOfItem>();
    for (const engine::Transform* child : node.children()) {
        const engine::GameObject& c = child->gameObject();
        read(*child, rowGroup || (chance && chance->Item.get() == &c), item && item->meshShow.get() == &c, out);
    }
}

std::string pathOf(const engine::GameObject& o) {
    const engine::Transform* parent = o.transform().parent();
    return parent ? pathOf(parent->gameObject()) + "/" + o.name() : o.name();
}

// Watches every pooled patch after each frame: the first time it is laid out its content is
// taken as the reference, and every later layout must match it.
struct PassWatch {
    struct Patch {
        engine::Ref<PatchDetailing> details;
        bool wasActive = false;
        int layouts = 0;
        Content first;
    };
    std::vector<Patch> patches;
    std::vector<std::string> faults;

    void frame(engine::Runtime& rt) {
        if (patches.empty()) {
            std::vector<PatchDetailing*> all;
            rt.findObjectsOfType(all, true);
            for (PatchDetailing* d : all)
                if (d->gameObject().name().rfind("Tutorial", 0) != 0) patches.push_back({d, false, 0, {}});
        }
        for (Patch& p : patches) {
            PatchDetailing* d = p.details.get();
            const bool active = d && d->gameObject().activeSelf();
            if (active && !p.wasActive) laidOut(p, *d);
            p.wasActive = active;
        }
    }

    void laidOut(Patch& p, PatchDetailing& d) {
        Content now;
        for (const engine::Transform* child : d.transform().children()) read(*child, false, false, now);
        if (p.layouts++ == 0) {
            p.first = std::move(now);
            return;
        }
        for (const auto& [object, was] : p.first) {
            auto it = now.find(object);
            if (it == now.end()) continue;  // a coin still on its way to the magnet
            const Piece& is = it->second;
            const bool moved = glm::length(is.position - was.position) > 1e-3f ||
                               (!was.spins && glm::length(glm::vec4(is.rotation.x - was.rotation.x, is.rotation.y - was.rotation.y,
                                                     is.rotation.z - was.rotation.z, is.rotation.w - was.rotation.w)) > 1e-3f);
            if (is.active != was.active || moved)
                faults.push_back(pathOf(*object) + " at layout " + std::to_string(p.layouts) +
                                 (is.active != was.active ? ": active " + std::to_string(is.active) : ": moved"));
        }
    }
};

TEST(TrackPasses, EveryPatchIsLaidOutAgainAsItWasTheFirstTime) {
    const auto folder = std::filesystem::temp_directory_path() / ("unicorn-passes-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    GameHost host({folder.string(), 60, 7}, [](engine::Runtime& rt) { bootGame(rt, defaultAssetsFolder()); });
    PassWatch watch;
    host.setAfterFrame([&] { watch.frame(host.runtime()); });
    ASSERT_TRUE(host.start());
    platform::Settings::current().setInt("Tutorial", 1);
    platform::Settings::current().setInt("TotalCarrots", 200);
    Autoplay bot(host);
    // The bot dies, continues, ends runs and plays again; twice it leaves a run by Home.
    const int64_t frames = 1800 * 60;
    int homes = 0;
    for (int64_t i = 0; i < frames; ++i) {
        if (homes < 2 && i >= (homes ? 1000 : 200) * 60 &&
            engine::pressButton(host.runtime(), "Canvas/MainGamePlay/PauseButton")) {
            host.frames(3);
            homes += engine::pressButton(host.runtime(), "Canvas/PauseDialogue/Home");
        }
        bot.frame();
    }
    EXPECT_EQ(homes, 2);
    host.setAfterFrame(nullptr);

    EXPECT_EQ(watch.patches.size(), 15u);
    for (const auto& p : watch.patches)
        EXPECT_GE(p.layouts, 4) << p.details->gameObject().name() << " was laid out too few times to tell";
    for (size_t i = 0; i < watch.faults.size() && i < 20; ++i) ADD_FAILURE() << watch.faults[i];
    EXPECT_TRUE(watch.faults.empty()) << watch.faults.size() << " pieces differ from their first layout";
    host.stop();
    std::filesystem::remove_all(folder);
}

}  // namespace
