// Every button a player can reach clicks exactly once a press: whether its panel plays the click
// itself or leaves it to the presses' own click, none is silent and none clicks twice.

#include <gtest/gtest.h>

#include "platform/engine/audio/audio_system.h"
#include "platform/engine/runtime.h"
#include "platform/engine/ui/press_button.h"
#include "run/sound_manager.h"
#include "support/menu_walk.h"

namespace {

using testing_support::MenuWalk;
using testing_support::RealGame;

// The clicks the sound output has been asked to play so far, by the sound table of the scene.
int64_t clicksHeard(RealGame& game) {
    engine::Runtime& rt = game.runtime();
    const auto* sounds = rt.findObjectOfType<SoundManager>(true);
    engine::RecordingAudioBackend* heard = rt.system<engine::AudioSystem>().recorder();
    if (!sounds || !heard) return -1;
    int64_t count = 0;
    for (const AudioClips& row : sounds->audioClips)
        if (row.soundType == SoundTypeClass::SoundType::Click)
            for (const engine::AudioClipHandle& clip : row.audioClip) count += heard->oneShotsOf(clip.get());
    return count;
}

// A tap, then the frame after it: one click for a press the button took, none for one it refused.
void tapAndListen(RealGame& game, const std::string& path) {
    const int64_t before = clicksHeard(game);
    ASSERT_GE(before, 0) << "no sound manager or no recorded output";
    const bool taken = engine::pressButton(game.runtime(), path);
    const int64_t during = clicksHeard(game) - before;
    game.frames(1);
    EXPECT_EQ(during, taken ? 1 : 0) << path << (taken ? " was pressed" : " refused the press");
    EXPECT_EQ(clicksHeard(game) - before, during) << path << ": a click came a frame late";
}

void walk(std::function<void(platform::Settings&)> stored) {
    MenuWalk walk({.game = {.stored = std::move(stored)}, .press = tapAndListen});
    walk.run();
    EXPECT_TRUE(walk.faults().empty()) << walk.report();
}

TEST(EveryPressClicks, ForANewPlayer) { walk(nullptr); }
TEST(EveryPressClicks, ForAPlayerWhoCanBuyEverything) { walk(RealGame::richPlayer); }

}  // namespace
