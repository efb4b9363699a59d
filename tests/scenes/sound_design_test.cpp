// Every sound of the built gameplay scene, rendered from its recipe: heard, never clipped, over by
// the end of its clip, each identifier recognisably its own, the music loops without a click; and
// these checks tell a faulty sound from a sound one.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/audio/audio_clip.h"
#include "platform/engine/audio/sound_synth.h"
#include "platform/settings/settings.h"
#include "run/sound_manager.h"
#include "scenes/asset_reader.h"
#include "support/real_game.h"
#include "scenes/sound_recipe_reader.h"

namespace {

constexpr int kRate = 22050;  // enough to tell the sounds apart, quick to render

// A sound's fingerprint: the loudness of each of 12 stretches and how bright each is (the share of
// sign changes), with the left-right balance; two designed effects never share one.
struct Fingerprint {
    std::vector<float> loudness, brightness;
    float balance = 0;
};

Fingerprint fingerprintOf(const std::vector<float>& stereo) {
    Fingerprint f;
    const size_t frames = stereo.size() / 2, parts = 12;
    float left = 0, right = 0;
    for (size_t p = 0; p < parts; ++p) {
        double energy = 0;
        size_t crossings = 0;
        const size_t from = frames * p / parts, to = frames * (p + 1) / parts;
        for (size_t i = from; i < to; ++i) {
            const float m = 0.5f * (stereo[2 * i] + stereo[2 * i + 1]);
            energy += double(m) * m;
            left += std::fabs(stereo[2 * i]), right += std::fabs(stereo[2 * i + 1]);
            if (i > from && (m > 0) != (stereo[2 * i - 2] + stereo[2 * i - 1] > 0)) ++crossings;
        }
        f.loudness.push_back(float(std::sqrt(energy / double(std::max<size_t>(1, to - from)))));
        f.brightness.push_back(float(crossings) / float(std::max<size_t>(1, to - from)));
    }
    f.balance = (right - left) / std::max(1e-6f, right + left);
    return f;
}

float distance(const Fingerprint& a, const Fingerprint& b) {
    const float peakA = *std::max_element(a.loudness.begin(), a.loudness.end());
    const float peakB = *std::max_element(b.loudness.begin(), b.loudness.end());
    float d = std::fabs(a.balance - b.balance);
    for (size_t i = 0; i < a.loudness.size(); ++i) {
        d += std::fabs(a.loudness[i] / peakA - b.loudness[i] / peakB) / 12;
        d += std::fabs(a.brightness[i] - b.brightness[i]) * 2;
    }
    return d;
}

// What is wrong with how a recipe sounds, "" when nothing: silent, clipped (its voices as
// described add up past the ceiling, so the synthesizer has to turn the whole sound down), or
// still sounding at the end of its length (where it would be cut off).
std::string faultOf(const engine::SoundRecipe& recipe) {
    const std::vector<float> mix = engine::mixVoices(recipe, kRate);
    float peak = 0;
    double energy = 0;
    for (float s : mix) peak = std::max(peak, std::fabs(s)), energy += double(s) * s;
    if (mix.empty() || std::sqrt(energy / double(mix.size())) < 0.01) return "silent";
    if (peak > engine::kSynthCeiling)
        return "clipped: its voices reach " + std::to_string(peak) + ", over " + std::to_string(engine::kSynthCeiling);
    if (recipe.isMusic) return "";  // a loop runs on into its own start
    engine::SoundRecipe longer = recipe;
    longer.length += 1;
    const std::vector<float> tail = engine::mixVoices(longer, kRate);
    float after = 0;
    for (size_t i = mix.size(); i < tail.size(); ++i) after = std::max(after, std::fabs(tail[i]));
    if (after > 0.01f * peak)
        return "longer than its length: still at " + std::to_string(after / peak) + " of its peak after it";
    return "";
}

TEST(SoundRecipe, AFaultySoundIsToldApart) {
    auto tone = [](float gain, float decay, int voices) {
        engine::SoundRecipe r;
        r.length = 0.5f;
        for (int i = 0; i < voices; ++i) r.layers.push_back({.gain = gain, .decay = decay});
        return r;
    };
    struct Case {
        const char* what;
        engine::SoundRecipe recipe;
        const char* fault;
    };
    const Case cases[] = {
        {"a chime within its length", tone(0.3f, 0.3f, 1), ""},
        {"three loud voices in unison", tone(0.5f, 0.3f, 3), "clipped"},
        {"a decay past the end", tone(0.3f, 2.0f, 1), "longer than its length"},
        {"a whisper", tone(0.002f, 0.3f, 1), "silent"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string fault = faultOf(c.recipe);
        EXPECT_EQ(fault.substr(0, std::string(c.fault).size()), c.fault) << fault;
        EXPECT_EQ(fault.empty(), std::string(c.fault).empty()) << fault;
    }
}

class SoundDesign : public ::testing::Test {
protected:
    void SetUp() override { game.toMenu(); }
    std::vector<AudioClips> table() {
        const SoundManager* manager = onlyManager();
        return manager ? manager->audioClips : std::vector<AudioClips>{};
    }
    const SoundManager* onlyManager() {
        std::vector<SoundManager*> managers;
        game.runtime().findObjectsOfType(managers, true);
        return managers.size() == 1 ? managers.front() : nullptr;
    }
    testing_support::RealGame game;
};

TEST_F(SoundDesign, EverySoundIsHeardUnclippedWithinItsLengthAndItsOwn) {
    std::vector<AudioClips> rows = table();
    ASSERT_EQ(rows.size(), 30u);
    // The rate panel's star chimes are heard the same way, one per star, each higher than the last.
    const SoundManager* manager = onlyManager();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->starClips.size(), 5u);
    for (size_t i = 1; i < manager->starClips.size(); ++i)
        EXPECT_GT(manager->starClips[i]->recipe()->layers.front().frequency,
                  manager->starClips[i - 1]->recipe()->layers.front().frequency);
    rows.push_back({manager->starClips, SoundTypeClass::SoundType(-1)});
    std::map<int, Fingerprint> first;  // of each effect identifier
    for (const AudioClips& row : rows) {
        for (const engine::AudioClipHandle& clip : row.audioClip) {
            SCOPED_TRACE(clip->name());
            ASSERT_NE(clip->recipe(), nullptr);
            EXPECT_EQ(clip->recipe()->length, clip->length()) << "the clip's length is its recipe's";
            EXPECT_EQ(faultOf(*clip->recipe()), "");
            if (!clip->recipe()->isMusic) first.emplace(int(row.soundType), fingerprintOf(engine::synthesize(*clip->recipe(), kRate)));
        }
    }
    for (auto a = first.begin(); a != first.end(); ++a)
        for (auto b = std::next(a); b != first.end(); ++b)
            EXPECT_GT(distance(a->second, b->second), 0.15f) << "sounds " << a->first << " and " << b->first << " are alike";
}

// Whether a loop clicks as it runs from its end back into its start: the step across the seam is
// bigger than every step of the 50 ms on either side of it.
bool clicksAtItsSeam(const std::vector<float>& stereo) {
    const size_t frames = stereo.size() / 2, near = size_t(kRate / 20);
    if (frames < 2 * near) return true;
    float usual = 0;
    for (size_t i = 1; i < near; ++i)
        for (size_t at : {i, frames - near + i})
            for (size_t c = 0; c < 2; ++c) usual = std::max(usual, std::fabs(stereo[2 * at + c] - stereo[2 * (at - 1) + c]));
    for (size_t c = 0; c < 2; ++c)
        if (std::fabs(stereo[c] - stereo[2 * (frames - 1) + c]) > usual) return true;
    return false;
}

TEST(SoundRecipe, ALoopThatBreaksOffMidWaveClicks) {
    // A tone of a whole number of cycles closes on itself; cut a quarter cycle short, it jumps.
    for (const float cycles : {110.0f, 109.75f}) {
        std::vector<float> loop;
        const int frames = kRate / 2;
        for (int i = 0; i < frames; ++i)
            for (int c = 0; c < 2; ++c) loop.push_back(0.5f * std::sin(6.2831853f * cycles * float(i) / float(frames)));
        EXPECT_EQ(clicksAtItsSeam(loop), cycles != std::floor(cycles)) << cycles << " cycles";
    }
}

TEST_F(SoundDesign, MusicLoopsWithoutAClick) {
    int pieces = 0;
    for (const AudioClips& row : table()) {
        for (const engine::AudioClipHandle& clip : row.audioClip) {
            if (!clip->recipe() || !clip->recipe()->isMusic) continue;
            ++pieces;
            SCOPED_TRACE(clip->name());
            EXPECT_FALSE(clicksAtItsSeam(engine::synthesize(*clip->recipe(), kRate)));
            EXPECT_GE(clip->length(), 30.0f);
        }
    }
    EXPECT_EQ(pieces, 2);
}

TEST(SoundRecipe, ALineOfCoinsClimbsAndStopsAtTheTop) {
    engine::SoundRecipe coin;
    coin.runSteps = {0, 2, 4};
    EXPECT_EQ(engine::runStep(coin, 0), 0);
    EXPECT_EQ(engine::runStep(coin, 2), 4);
    EXPECT_EQ(engine::runStep(coin, 9), 4);
    coin.layers.push_back({});
    const std::vector<float> low = engine::synthesize(coin, kRate), high = engine::synthesize(coin, kRate, 12);
    EXPECT_GT(fingerprintOf(high).brightness[0], fingerprintOf(low).brightness[0] * 1.8f);
}

TEST(SoundRecipe, ValuesOutOfRangeNameTheirField) {
    const std::string folder = ::testing::TempDir();
    struct Case {
        const char* synth;
        const char* message;
    };
    const Case cases[] = {
        {R"({"layers": [{"freq": -5}]})", "synth.layers[0].freq: expected a value from 10"},
        {R"({"layers": [{"wave": "organ"}]})", "synth.layers[0].wave: expected sine, triangle"},
        {R"({})", "synth: expected layers or music"},
        {R"({"music": {"bpm": 100, "chords": [[0]], "parts": []}})", "synth.music.bpm: expected a tempo whose bars"},
        {R"({"music": {"bpm": 120, "chords": [[]], "parts": []}})", "synth.music.chords[0]: expected at least one"},
    };
    for (const Case& c : cases) {
        // A name of its own: test runs of other checkouts share the folder.
        const std::string path = folder + "/synth-" + std::to_string(::getpid()) + ".json";
        FILE* f = std::fopen(path.c_str(), "w");
        std::fprintf(f, R"({"synth": %s})", c.synth);
        std::fclose(f);
        std::string error;
        try {
            readSoundRecipe(loadAsset(path)["synth"], 2.0f);
        } catch (const AssetError& e) {
            error = e.what();
        }
        std::remove(path.c_str());
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

}  // namespace
