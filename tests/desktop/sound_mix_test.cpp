// The window's sound output as a sound card would get it: the game's own clips go through the
// desktop's audio backend and SDL_mixer to SDL's disk audio driver, whose file is read back.
// Overlapping effects and the music never reach full scale; a lone effect keeps its level.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "desktop/sdl_audio_backend.h"
#include "platform/engine/audio/sound_synth.h"
#include "run/sound_manager.h"
#include "support/real_game.h"
#include "support/scratch_folder.h"

namespace {

using Sound = SoundTypeClass::SoundType;

// The output file of one SdlAudioBackend's life, as samples from -1 to 1.
class DiskOutput {
public:
    DiskOutput() : folder_(MakeScratchFolder()), path_(std::filesystem::path(folder_) / "output.raw") {
        if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", path_.c_str(), 1);
        backend_.emplace();
        int rate = 0, channels = 0;
        if (Mix_QuerySpec(&rate, &format_, &channels)) channels_ = channels;
    }
    ~DiskOutput() {
        close();
        RemoveScratchFolder(folder_);
    }

    desktop::SdlAudioBackend& backend() { return *backend_; }
    bool ready() const { return backend_ && backend_->ready() && channels_ == 2; }

    // Lets the output run in real time for `ms`, updating the backend as the frame loop would.
    void run(int ms) {
        for (int t = 0; t < ms; t += 5) {
            backend_->update();
            SDL_Delay(5);
        }
    }

    // Closes the output and reads everything it wrote.
    std::vector<float> samples() {
        close();
        std::ifstream in(path_, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<float> out;
        if (format_ == AUDIO_F32SYS) {
            out.resize(bytes.size() / sizeof(float));
            std::memcpy(out.data(), bytes.data(), out.size() * sizeof(float));
        } else if (format_ == AUDIO_S16SYS) {
            for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
                int16_t s;
                std::memcpy(&s, bytes.data() + i, 2);
                out.push_back(float(s) / 32767.0f);
            }
        } else {
            ADD_FAILURE() << "unexpected output format " << format_;
        }
        return out;
    }

private:
    void close() {
        backend_.reset();
        if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
    }

    std::string folder_;
    std::filesystem::path path_;
    std::optional<desktop::SdlAudioBackend> backend_;
    Uint16 format_ = 0;
    int channels_ = 0;
};

float peakOf(const std::vector<float>& samples) {
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

class SoundMix : public ::testing::Test {
protected:
    void SetUp() override { game.toMenu(); }

    // The first clip of the sound table's row for `sound`.
    engine::AudioClipHandle clip(Sound sound) {
        SoundManager* sounds = SoundManager::soundManager.get();
        if (!sounds) return {};
        for (const AudioClips& row : sounds->audioClips)
            if (row.soundType == sound && !row.audioClip.empty()) return row.audioClip.front();
        return {};
    }

    testing_support::RealGame game;
};

// A line of coins picked up at speed, with the magnet, a crash and a reward over the run's music:
// at times a dozen sounds overlap, and the output stays under full scale.
TEST_F(SoundMix, OverlappingEffectsAndTheMusicNeverReachFullScale) {
    const engine::AudioClipHandle coin = clip(Sound::Coins), music = clip(Sound::GamePlay);
    ASSERT_TRUE(coin && music);
    DiskOutput output;
    ASSERT_TRUE(output.ready());
    desktop::SdlAudioBackend& backend = output.backend();
    backend.play(1, music, 1, true);
    for (int waited = 0; !backend.sounding(1) && waited < 30000; waited += 50) output.run(50);
    ASSERT_TRUE(backend.sounding(1)) << "the music was never made";
    output.run(100);
    for (int i = 0; i < 16; ++i) {
        backend.playOneShot(2, coin, 1);
        if (i % 4 == 0) backend.playOneShot(2, clip(Sound::Apple), 1);
        if (i == 5) backend.playOneShot(2, clip(Sound::Magnet), 1);
        if (i == 9) backend.playOneShot(2, clip(Sound::Hurdle), 1);
        if (i == 10) backend.playOneShot(2, clip(Sound::Reward), 1);
        output.run(25);
    }
    output.run(400);
    const std::vector<float> heard = output.samples();
    ASSERT_GT(heard.size(), size_t(44100)) << "less than half a second was written";
    const float peak = peakOf(heard);
    EXPECT_GT(peak, 0.8f) << "the burst is loud enough to need the headroom";
    EXPECT_LT(peak, 0.9f) << "full scale is 1";
}

// One coin alone comes out at exactly its own level: nothing turns it down.
TEST_F(SoundMix, ALoneEffectKeepsItsLevel) {
    const engine::AudioClipHandle coin = clip(Sound::Coins);
    ASSERT_TRUE(coin && coin->recipe());
    const float own = peakOf(engine::synthesize(*coin->recipe(), 44100));
    ASSERT_GT(own, 0.3f);
    DiskOutput output;
    ASSERT_TRUE(output.ready());
    output.run(50);
    output.backend().playOneShot(2, coin, 1);
    output.run(600);
    EXPECT_NEAR(peakOf(output.samples()), own, 1e-3f);
}

}  // namespace
