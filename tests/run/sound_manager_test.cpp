/*
 * Checks how sound requests turn into calls on two audio sources, one for effects and one for
 * music. Clips are kept in rows, each tagged with a sound type: an effect request plays a clip
 * from every matching row, while a music request takes the first matching row and replaces what
 * the music source plays. The tests call the manager and then read the recording backend, which
 * lists the requests made with their source, clip and audibility. Simulated time is stepped only
 * where playback position or the destruction of an object matters.
 */
#include "run/sound_manager.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "platform/engine/audio/audio_listener.h"
#include "platform/engine/audio/audio_system.h"
#include "platform/engine/log.h"
#include "platform/engine/stepping.h"

using engine::AudioClip;
using engine::AudioClipHandle;
using engine::AudioRequest;
using engine::AudioRequestKind;
using engine::AudioSource;
using Type = SoundTypeClass::SoundType;

namespace {

struct SoundManagerTest : ::testing::Test {
    engine::Runtime runtime;
    AudioClipHandle coinA = AudioClip::create("coin-a", 0.3f);
    AudioClipHandle coinB = AudioClip::create("coin-b", 0.3f);
    AudioClipHandle apple = AudioClip::create("apple", 0.4f);
    // The music clips are much longer than the 5 s one test plays, so the playback time read there
    // cannot have wrapped round the loop.
    AudioClipHandle menu1 = AudioClip::create("menu-1", 30);
    AudioClipHandle menu2 = AudioClip::create("menu-2", 30);
    AudioClipHandle menuLater = AudioClip::create("menu-later", 30);
    AudioClipHandle run = AudioClip::create("run", 40);
    AudioClipHandle star = AudioClip::create("star", 0.2f);
    AudioSource* effects = nullptr;
    AudioSource* music = nullptr;
    SoundManager* manager = nullptr;

    void SetUp() override {
        engine::GameObject& object = runtime.createObject("SoundManager");
        effects = &object.addComponent<AudioSource>();
        // Keeps the source from starting by itself, so the requests seen later come from the
        // manager.
        effects->playOnAwake = false;
        engine::GameObject& musicObject = runtime.createObject("Music", &object.transform());
        music = &musicObject.addComponent<AudioSource>();
        music->playOnAwake = false;
        music->loop = true;
        // The sources and clips are handed over after the component exists, so the manager has to
        // cope with having none at first.
        manager = &object.addComponent<SoundManager>();
        manager->SoundEffects = effects;
        manager->BgMusic = music;
        // Coins and Menu have two rows each on purpose: they show that effects use all matching
        // rows and music just the first.
        manager->audioClips = {{{coinA}, Type::Coins},          {{coinB}, Type::Coins}, {{apple}, Type::Apple},
                               {{menu1, menu2}, Type::Menu},    {{menuLater}, Type::Menu},
                               {{run}, Type::GamePlay}};
        manager->starClips = {star, star};
        // Whatever the set-up caused is dropped, so a test can count requests from zero.
        recorder().clear();
    }

    engine::RecordingAudioBackend& recorder() { return *runtime.system<engine::AudioSystem>().recorder(); }
    std::vector<AudioRequest> requests(AudioRequestKind kind) { return recorder().requestsOf(kind); }
    // Names come out in the order of the requests, which lets a test compare them with a fixed
    // list.
    std::vector<std::string> clipNames(AudioRequestKind kind) {
        std::vector<std::string> names;
        for (auto& r : requests(kind)) names.push_back(r.clipName());
        return names;
    }
};

TEST_F(SoundManagerTest, TheLiveInstanceIsSetWhenCreatedAndPlaysForEveryone) {
    // The static handle is how Play() finds the manager without being given one.
    EXPECT_EQ(SoundManager::soundManager.get(), manager);
    SoundManager::Play(Type::Apple);
    EXPECT_EQ(clipNames(AudioRequestKind::OneShot), (std::vector<std::string>{"apple"}));
    runtime.destroy(manager->gameObject());
    // The frame lets the destruction take effect; after it the static handle must no longer lead
    // to the old manager, and Play() logs instead.
    engine::frames(runtime, 1);
    engine::LogCapture capture;
    SoundManager::Play(Type::Apple);
    EXPECT_TRUE(capture.contains("no sound player"));
}

TEST_F(SoundManagerTest, EveryMatchingRowSoundsOneOfItsClipsAsAnEffect) {
    manager->PlaySound(Type::Coins);
    EXPECT_EQ(clipNames(AudioRequestKind::OneShot), (std::vector<std::string>{"coin-a", "coin-b"}));
    for (auto& r : requests(AudioRequestKind::OneShot)) {
        EXPECT_EQ(r.source, effects->id());
        EXPECT_TRUE(r.audible());
    }
    // Effects go out as one-shots, so they do not replace the clip a source is playing.
    EXPECT_TRUE(requests(AudioRequestKind::Play).empty());
}

TEST_F(SoundManagerTest, TheClipOfARowIsDrawnAtRandomFromAllOfIt) {
    manager->audioClips = {{{coinA, coinB, apple}, Type::Coins}};
    std::map<std::string, int> counts;
    for (int i = 0; i < 300; ++i) manager->PlaySound(Type::Coins);
    for (auto& name : clipNames(AudioRequestKind::OneShot)) ++counts[name];
    ASSERT_EQ(counts.size(), 3u);
    // An even draw gives each clip about 100 of the 300. The limit of 60 lies nearly five standard
    // deviations below that, so chance alone will hardly fail the test.
    for (auto& [name, count] : counts) EXPECT_GT(count, 60) << name;
}

TEST_F(SoundManagerTest, MusicTakesTheFirstMatchingRowAndRestartsOnEveryRequest) {
    std::set<std::string> heard;
    for (int i = 0; i < 40; ++i) manager->PlayBGGamePlay(Type::Menu);
    const auto plays = requests(AudioRequestKind::Play);
    // Forty requests give forty plays: a request for music that is already on is not skipped.
    ASSERT_EQ(plays.size(), 40u);
    for (auto& r : plays) {
        EXPECT_EQ(r.source, music->id());
        EXPECT_TRUE(r.loop);
        heard.insert(r.clipName());
    }
    // With two clips, forty even draws miss one of them about once in 2^39 runs. The clip of the
    // second Menu row must not turn up.
    EXPECT_EQ(heard, (std::set<std::string>{"menu-1", "menu-2"}));
    EXPECT_TRUE(music->isPlaying());
    // No frame has been stepped since the last request, so the clip still stands at its start.
    EXPECT_FLOAT_EQ(music->time(), 0);
}

TEST_F(SoundManagerTest, MenuMusicRequestedWhilePlayingStartsAgainFromTheBeginning) {
    manager->PlayBGGamePlay(Type::Menu);
    engine::seconds(runtime, 5);
    EXPECT_NEAR(music->time(), 5, 0.05f);
    manager->PlayBGGamePlay(Type::Menu);
    EXPECT_FLOAT_EQ(music->time(), 0);
    EXPECT_EQ(requests(AudioRequestKind::Play).size(), 2u);
}

TEST_F(SoundManagerTest, AnIdentifierWithoutARowChangesNothing) {
    manager->PlayBGGamePlay(Type::GamePlay);
    recorder().clear();
    engine::LogCapture capture;
    manager->PlaySound(Type::Train);
    // A type without a row leaves the running music alone and logs nothing, unlike a row that
    // exists but has no clips.
    manager->PlayBGGamePlay(Type::BestScore);
    EXPECT_TRUE(recorder().requests().empty());
    EXPECT_TRUE(capture.lines().empty());
    EXPECT_EQ(music->clip, run);
    EXPECT_TRUE(music->isPlaying());
}

TEST_F(SoundManagerTest, StoppingTheMusicSilencesItsSource) {
    manager->PlayBGGamePlay(Type::GamePlay);
    manager->StopBGGamePlay();
    EXPECT_FALSE(music->isPlaying());
    ASSERT_EQ(requests(AudioRequestKind::Stop).size(), 1u);
    EXPECT_EQ(requests(AudioRequestKind::Stop)[0].source, music->id());
}

TEST_F(SoundManagerTest, WithTheListenerMutedRequestsAreMadeButNothingIsHeard) {
    engine::AudioListener::setVolume(0);  // what the menu does while "Audio" is 1
    manager->PlaySound(Type::Apple);
    manager->PlayBGGamePlay(Type::Menu);
    manager->StarSoundEffect(1);
    const auto& all = recorder().requests();
    // The apple and the star are both one-shots; the menu music is the single play.
    ASSERT_EQ(requests(AudioRequestKind::OneShot).size(), 2u);
    ASSERT_EQ(requests(AudioRequestKind::Play).size(), 1u);
    for (auto& r : all) EXPECT_FALSE(r.audible());
    // The volume belongs to the listener class, not to this manager, so it is put back here. The
    // request that follows is audible again, with nothing changed on the manager.
    engine::AudioListener::setVolume(1);
    manager->PlaySound(Type::Apple);
    EXPECT_TRUE(recorder().requests().back().audible());
}

TEST_F(SoundManagerTest, StarSoundsPlayByIndexAndRefuseOthers) {
    engine::LogCapture capture;
    manager->StarSoundEffect(0);
    // Two star clips are set, so 0 and 1 are the valid indexes; 2 is the first past the end, and
    // -1 covers the lower bound.
    manager->StarSoundEffect(2);
    manager->StarSoundEffect(-1);
    EXPECT_EQ(clipNames(AudioRequestKind::OneShot), (std::vector<std::string>{"star"}));
    EXPECT_TRUE(capture.contains("no star sound 2"));
    EXPECT_TRUE(capture.contains("no star sound -1"));
}

TEST_F(SoundManagerTest, MissingSourcesOrEmptyRowsAreLoggedAndSkipped) {
    manager->audioClips.push_back({{}, Type::Coins});
    engine::LogCapture capture;
    manager->PlaySound(Type::Coins);
    // The empty row is skipped without stopping the loop: the other two coin rows still sound.
    EXPECT_EQ(requests(AudioRequestKind::OneShot).size(), 2u);
    EXPECT_TRUE(capture.contains("row without clips"));

    // The two sources go missing in different ways: the music object is destroyed while the
    // manager still holds its handle, and the effects handle is cleared. Both must end in a log
    // line. The raw music pointer must not be used from here on.
    runtime.destroy(music->gameObject());
    engine::frames(runtime, 1);
    manager->SoundEffects.reset();
    recorder().clear();
    manager->PlaySound(Type::Coins);
    manager->PlayBGGamePlay(Type::Menu);
    manager->StopBGGamePlay();
    manager->StarSoundEffect(0);
    EXPECT_TRUE(recorder().requests().empty());
    EXPECT_TRUE(capture.contains("no effects source"));
    EXPECT_TRUE(capture.contains("no music source"));
}

}  // namespace
