/*
 * Drives an AudioSource through a live Runtime and checks what the source reports against the
 * requests its output received. A test acts on the source, steps time where a clip's length
 * matters, then filters the recorded requests by kind. The fixture builds a new runtime for each
 * test, whereas listener volume and pause are set through static calls. The last test replaces the
 * recording output with a counting one and checks that instead.
 */
#include <gtest/gtest.h>

#include "platform/engine/audio/audio_listener.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/audio/audio_system.h"
#include "platform/engine/log.h"
#include "platform/engine/stepping.h"

using namespace engine;

namespace {

struct AudioTest : ::testing::Test {
    Runtime runtime;
    // Made from the runtime, so it must stay declared after it: members are initialized in
    // declaration order.
    GameObject& object = runtime.createObject("Speaker");
    AudioClipHandle jingle = AudioClip::create("jingle", 1.0f);
    AudioClipHandle beep = AudioClip::create("beep", 0.1f);

    // Play-on-awake is off unless asked for, so the Play requests a test counts come from its own
    // play() calls and not from enabling the source.
    AudioSource& source(bool playOnAwake = false) {
        auto& s = object.addComponent<AudioSource>();
        s.playOnAwake = playOnAwake;
        return s;
    }
    RecordingAudioBackend& recorder() { return *runtime.system<AudioSystem>().recorder(); }
    std::vector<AudioRequest> of(AudioRequestKind kind) { return recorder().requestsOf(kind); }
};

TEST_F(AudioTest, AClipPlaysForItsLengthOrKeepsLooping) {
    AudioSource& s = source();
    s.clip = jingle;
    s.play();
    // The jingle lasts 1 s: at 0.9 s it still plays, at 1.1 s it has run out.
    engine::seconds(runtime, 0.9f);
    EXPECT_TRUE(s.isPlaying());
    engine::seconds(runtime, 0.2f);
    EXPECT_FALSE(s.isPlaying());
    s.loop = true;
    s.play();
    engine::seconds(runtime, 2.5f);
    EXPECT_TRUE(s.isPlaying());
    // 2.5 s into a looping 1 s clip is two full passes plus 0.5 s.
    EXPECT_NEAR(s.time(), 0.5f, 0.03f);
    s.stop();
    EXPECT_FALSE(s.isPlaying());
    const auto plays = of(AudioRequestKind::Play);
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_FALSE(plays[0].loop);
    EXPECT_TRUE(plays[1].loop);
    // Running out records no Stop, so the single one comes from the stop() call.
    EXPECT_EQ(of(AudioRequestKind::Stop).size(), 1u);
}

TEST_F(AudioTest, OneShotsOverlapWithoutStoppingTheOwnClip) {
    AudioSource& s = source();
    s.clip = jingle;
    s.loop = true;
    s.play();
    s.playOneShot(beep);
    s.playOneShot(beep, 0.5f);
    EXPECT_TRUE(s.isPlaying());
    const auto shots = of(AudioRequestKind::OneShot);
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0].clipName(), "beep");
    EXPECT_FLOAT_EQ(shots[0].volume, 1);
    EXPECT_FLOAT_EQ(shots[1].volume, 0.5f);
}

TEST_F(AudioTest, VolumeAndMuteShapeWhatIsHeard) {
    AudioSource& s = source();
    s.setVolume(1.5f);
    EXPECT_FLOAT_EQ(s.volume(), 1);
    s.setVolume(0.4f);
    s.playOneShot(beep, 0.5f);
    s.setMute(true);
    s.playOneShot(beep);
    const auto shots = of(AudioRequestKind::OneShot);
    ASSERT_EQ(shots.size(), 2u);
    // Source volume times one-shot scale: 0.4 * 0.5 = 0.2.
    EXPECT_FLOAT_EQ(shots[0].volume, 0.2f);
    EXPECT_TRUE(shots[0].audible());
    // A muted source still sends the request, but with volume 0.
    EXPECT_FLOAT_EQ(shots[1].volume, 0);
    EXPECT_FALSE(shots[1].audible());
}

TEST_F(AudioTest, AnInactiveOrDisabledSourceRefusesToPlay) {
    AudioSource& s = source();
    s.clip = jingle;
    LogCapture capture;
    s.setEnabled(false);
    s.play();
    s.playOneShot(beep);
    s.setEnabled(true);
    // The component is enabled again here, so the inactive object alone has to be enough for a
    // refusal.
    object.setActive(false);
    s.play();
    s.playOneShot(nullptr);
    object.setActive(true);
    // The source may play now, which leaves the null clip as the reason to log.
    s.playOneShot(nullptr);
    EXPECT_TRUE(of(AudioRequestKind::Play).empty());
    EXPECT_TRUE(of(AudioRequestKind::OneShot).empty());
    EXPECT_TRUE(capture.contains("while disabled or inactive"));
    EXPECT_TRUE(capture.contains("no clip for a one-shot"));
}

TEST_F(AudioTest, PlayOnAwakeStartsAndDeactivationSilences) {
    auto& s = object.addComponent<AudioSource>();
    // The clip arrives after the component was added, so nothing has played yet and the first
    // deactivation records no Stop.
    s.clip = jingle;
    object.setActive(false);
    object.setActive(true);  // enabling again plays the clip
    EXPECT_TRUE(s.isPlaying());
    object.setActive(false);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(of(AudioRequestKind::Stop).size(), 1u);
}

TEST_F(AudioTest, TheListenerVolumeAndPauseApplyToEverySource) {
    AudioSource& s = source();
    s.clip = jingle;
    AudioListener::setVolume(-2);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0);
    s.playOneShot(beep);
    AudioListener::setVolume(0.7f);
    AudioListener::setPause(true);
    s.play();
    engine::seconds(runtime, 2);
    EXPECT_TRUE(s.isPlaying());  // paused, not over
    AudioListener::setPause(false);
    s.playOneShot(beep);
    const auto shots = of(AudioRequestKind::OneShot);
    ASSERT_EQ(shots.size(), 2u);
    // A request keeps the listener state of its own moment; raising the volume to 0.7 afterwards
    // does not change it.
    EXPECT_FLOAT_EQ(shots[0].listenerVolume, 0);
    EXPECT_FALSE(shots[0].audible());
    EXPECT_FALSE(of(AudioRequestKind::Play)[0].audible());
    EXPECT_TRUE(shots[1].audible());
    EXPECT_FLOAT_EQ(shots[1].listenerVolume, 0.7f);
}

TEST_F(AudioTest, ACopyOfATemplateStartsSilentWithANumberOfItsOwn) {
    AudioSource& s = source();
    s.clip = jingle;
    s.loop = true;
    s.setVolume(0.3f);
    s.play();
    GameObject& copy = runtime.instantiate(object);
    auto* other = copy.getComponent<AudioSource>();
    EXPECT_NE(other->id(), s.id());
    EXPECT_NE(other->id(), 0u);
    // Settings such as clip and volume are copied, the playing state is not.
    EXPECT_FALSE(other->isPlaying());
    EXPECT_FLOAT_EQ(other->volume(), 0.3f);
    EXPECT_EQ(other->clip, jingle);
}

struct CountingBackend : AudioBackend {
    int oneShots = 0;
    // Outside the range the listener volume is clamped to, so reading 0.25 later proves that
    // setListener was called.
    float listener = -1;
    void playOneShot(uint32_t, const AudioClipHandle&, float) override { ++oneShots; }
    void play(uint32_t, const AudioClipHandle&, float, bool) override {}
    void stop(uint32_t) override {}
    void setVolume(uint32_t, float) override {}
    void setListener(float volume, bool) override { listener = volume; }
    void release(uint32_t) override {}
};

TEST_F(AudioTest, ANewOutputReceivesTheListenerStateAndTheRequests) {
    AudioSource& s = source();
    AudioListener::setVolume(0.25f);
    auto owned = std::make_unique<CountingBackend>();
    // Taken before the move, which leaves owned empty; the backend itself stays at the same
    // address.
    CountingBackend& output = *owned;
    runtime.system<AudioSystem>().setBackend(std::move(owned));
    // With another backend there is no recorder, so of() must not be used from here on: it would
    // dereference null.
    EXPECT_EQ(runtime.system<AudioSystem>().recorder(), nullptr);
    EXPECT_FLOAT_EQ(output.listener, 0.25f);
    s.playOneShot(beep);
    EXPECT_EQ(output.oneShots, 1);
}

}  // namespace
