/*
 * Checks three small track effects by stepping virtual time and reading the objects they change: a
 * label that counts up, a stream of coins flying to a counter, and a three-frame gem button. Each
 * fixture builds its objects in code on the runtime from TrackFixture and wires the component's
 * fields by hand, as a scene would. Expected values are tied to the step length, mostly 0.02
 * seconds, so changing a step or adding one before a check shifts the results. Two tests leave out
 * a needed part, the label or the coin template, and expect a log line instead of a crash.
 */
#include <array>
#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/render/texture_2d.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "track/coins_particel_effect.h"
#include "track/flying_gem.h"
#include "track/score_effect.h"
#include "track/simple_coins.h"
#include "track_fixture.h"

namespace {
class CountUpTest : public TrackFixture {
protected:
    CountUpTest() {
        engine::GameObject& label = rt.createObject("Score");
        text = &label.addComponent<engine::Text>();
        text->color = engine::Color::white();
        text->fontSize = 20;
        effect = &label.addComponent<ScoreEffect>();
        // Without this step the first one in a test would be spent on starting the component, and
        // the exact sequences below would shift.
        rt.step(0.02f);  // starts the effect component
    }
    // What the label shows after each of `steps` physics steps.
    std::vector<std::string> run(int steps) {
        std::vector<std::string> shown;
        for (int i = 0; i < steps; ++i) {
            rt.step(0.02f);
            shown.push_back(text->text);
        }
        return shown;
    }
    engine::Text* text = nullptr;
    ScoreEffect* effect = nullptr;
};

// The number grows by 100 / 10 = 10 a step and reaches 100 on the tenth. The font grows from 20 to
// 25 over five steps, holds for one and is back at 20 on the eleventh. The effect still counts as
// running until the twelfth step has passed.
TEST_F(CountUpTest, CountsUpInTenStepsAndEndsOnTheTwelfth) {
    effect->StartEffect(100);
    std::vector<int> sizes;
    std::vector<std::string> shown;
    for (int i = 0; i < 12; ++i) {
        EXPECT_TRUE(effect->running()) << i;
        rt.step(0.02f);
        shown.push_back(text->text);
        sizes.push_back(text->fontSize);
        // The fifth step is the peak of the pulse: the largest font and full yellow, before both
        // go back to where they began.
        if (i == 4) EXPECT_TRUE(engine::approximately(text->color, engine::Color::yellow(), 1e-4f));
    }
    EXPECT_FALSE(effect->running());
    EXPECT_EQ(shown, (std::vector<std::string>{"10", "20", "30", "40", "50", "60", "70", "80", "90", "100", "100",
                                                "100"}));
    EXPECT_EQ(sizes, (std::vector<int>{21, 22, 23, 24, 25, 25, 24, 23, 22, 21, 20, 20}));
    EXPECT_EQ(text->color, engine::Color::white());
    run(3);
    EXPECT_EQ(text->text, "100");
}

TEST_F(CountUpTest, ZeroStillPulsesAndRoundingGoesToEven) {
    effect->StartEffect(0);
    const auto zero = run(12);
    EXPECT_EQ(zero.back(), "0");
    EXPECT_EQ(text->fontSize, 20);

    effect->timeEffect = 4;  // steps of 0.625: shows 1 (0.625), 1 (1.25), 2 (1.875), 2 (2.5: even)
    // The constructor's step has already started the component, so Start() is called again by hand
    // after timeEffect has changed.
    effect->Start();
    effect->StartEffect(2.5f);
    const auto shown = run(4);
    EXPECT_EQ(shown, (std::vector<std::string>{"1", "1", "2", "2"}));
}

TEST_F(CountUpTest, WithoutALabelItLogsAndRunsWithoutShowing) {
    engine::LogCapture log;
    auto& bare = rt.createObject("Bare").addComponent<ScoreEffect>();
    bare.StartEffect(50);
    engine::frames(rt, 15);
    EXPECT_FALSE(bare.running());
    EXPECT_TRUE(log.contains("no label"));
}

// The counter stands 5 units above the emitter and coins fly at 10 units a second, so a flight
// takes about half a second. That sets the times at which the tests look.
class CoinStreamTest : public TrackFixture {
protected:
    CoinStreamTest() {
        target = &rt.createObject("Counter");
        target->setTag("CoinTarget");
        target->transform().setPosition(engine::vec3(0, 5, 0));
        emitterObject = &rt.createObject("Emitter");
        emitterObject->transform().setPosition(engine::vec3(0, 0, 0));
        coin = &rt.createObject("CoinImage");
        // The template stays switched off and outside the emitter's children, so flying() does not
        // count it.
        coin->setActive(false);
        coin->addComponent<SimpleCoins>().speed = 10;
        emitter = &emitterObject->addComponent<CoinsParticelEffect>();
        emitter->coinImage = coin;
    }
    engine::GameObject* target = nullptr;
    engine::GameObject* emitterObject = nullptr;
    engine::GameObject* coin = nullptr;
    CoinsParticelEffect* emitter = nullptr;

    // Coins on their way; the ones that have arrived wait, switched off, to fly again.
    size_t flying() const {
        size_t n = 0;
        // Arrived coins remain as inactive children, which is why childCount() tells how many were
        // made and this sum how many are in flight.
        for (const engine::Transform* c : emitterObject->transform().children()) n += c->gameObject().activeSelf();
        return n;
    }
};

TEST_F(CoinStreamTest, OneCoinAtOnceThenOneEveryTenthOfASecondEachFlyingToTheCounter) {
    emitter->StartEmeitting();
    EXPECT_EQ(flying(), 1u);
    engine::Ref<engine::GameObject> first = &emitterObject->transform().child(0)->gameObject();
    EXPECT_TRUE(first->activeSelf());
    EXPECT_EQ(first->transform().position(), engine::vec3(0));

    // Coins leave at 0 and 0.1 seconds, which makes two by 0.15; the one at 0.2 makes three by
    // 0.25.
    engine::seconds(rt, 0.15f);
    EXPECT_EQ(flying(), 2u);
    // The runtime's whole clock serves as the flight time, so this holds only if no time has
    // passed before StartEmeitting().
    EXPECT_NEAR(first->transform().position().y, 10 * rt.time().time, 1e-3f);  // 10 units/s to the counter
    engine::seconds(rt, 0.1f);
    EXPECT_EQ(flying(), 3u);

    engine::seconds(rt, 0.25f);  // within half a unit of the counter by now
    // Six coins sent so far; the first, arrived, has been sent again rather than a sixth made.
    const size_t made = emitterObject->transform().childCount();
    EXPECT_EQ(made, 5u);
    // A coin still on its first flight would be near 5 by now; a lower height shows that it set
    // out again from the emitter.
    EXPECT_LT(first->transform().position().y, 4.5f);

    emitter->StopEmeitting();
    rt.step(0.02f);
    EXPECT_LE(flying(), 1u);  // the first child is left alone
    engine::seconds(rt, 1);
    EXPECT_LE(flying(), 1u);  // no more coins after the stop
    EXPECT_EQ(emitterObject->transform().childCount(), made);
}

// The stop spares the first child, so with a single coin out the same object must still be there
// and active afterwards.
TEST_F(CoinStreamTest, StoppingWithASingleCoinDestroysNothing) {
    emitter->StartEmeitting();
    engine::GameObject& only = emitterObject->transform().child(0)->gameObject();
    emitter->StopEmeitting();
    rt.step(0.02f);
    ASSERT_EQ(flying(), 1u);
    EXPECT_EQ(&emitterObject->transform().child(0)->gameObject(), &only);
}

TEST_F(CoinStreamTest, WithoutATemplateTheStreamLogsAndMakesNothing) {
    engine::LogCapture log;
    emitter->coinImage.reset();
    emitter->StartEmeitting();
    engine::frames(rt, 20);
    EXPECT_EQ(flying(), 0u);
    EXPECT_TRUE(log.contains("no coin image"));
}

class GemTest : public TrackFixture {
protected:
    GemTest() {
        for (auto& frame : frames) frame = engine::Sprite::create(engine::Texture2D::create(4, 4), engine::Rect{0, 0, 4, 4});
        button = &rt.createObject("Gem");
        // Kept inactive while the component is added and its fields are set; the tests switch it
        // on once the frames are in place.
        button->setActive(false);
        image = &button->addComponent<engine::Image>();
        panel = &rt.createObject("DontHaveCoins");
        panel->setActive(false);
        gem = &button->addComponent<FlyingGem>();
        gem->GemButton = image;
        gem->DontHaveCoins = panel;
        gem->gems = frames;
    }
    int frameShown() const {
        for (int i = 0; i < 3; ++i)
            if (image->sprite == frames[size_t(i)]) return i;
        // No frame matches, which fails a comparison with any expected index.
        return -1;
    }
    std::array<engine::SpriteHandle, 3> frames;
    engine::GameObject* button = nullptr;
    engine::GameObject* panel = nullptr;
    engine::Image* image = nullptr;
    FlyingGem* gem = nullptr;
};

TEST_F(GemTest, LoopsThroughItsThreeFramesAndPausesOnTheMiddleOne) {
    button->setActive(true);
    EXPECT_EQ(frameShown(), 0);
    // Frames in the order shown, each held for a tenth of a second.
    std::vector<int> seen{0};
    std::vector<int> held;
    int frames = 0;
    for (int i = 0; i < 70; ++i) {
        rt.step(0.02f);
        ++frames;
        if (frameShown() != seen.back()) {
            seen.push_back(frameShown());
            held.push_back(frames);
            frames = 0;
        }
    }
    // 70 steps are 1.4 seconds, room for about 14 changes; nine entries make sure the loop has
    // gone round three times.
    ASSERT_GE(seen.size(), 9u);
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], int(i % 3)) << i;
    // A tenth of a second is 5 steps of 0.02, give or take one for rounding. The first hold is
    // skipped because it is counted from the activation, not from a change of frame.
    for (size_t i = 1; i < held.size(); ++i) EXPECT_NEAR(held[i], 5, 1) << i;

    gem->PauseAnim();
    EXPECT_EQ(frameShown(), 1);
    // Ten frame times pass here, so an animation that was still running would have had time to
    // move on.
    engine::seconds(rt, 1);
    EXPECT_EQ(frameShown(), 1);

    gem->StartAnim();
    EXPECT_EQ(frameShown(), 0);
    engine::seconds(rt, 0.25f);
    EXPECT_EQ(frameShown(), 1);
}

TEST_F(GemTest, TheButtonOpensAndClosesTheShortOfCoinsPanel) {
    button->setActive(true);
    gem->GemButtonClick();
    EXPECT_TRUE(panel->activeSelf());
    gem->HideCoins();
    EXPECT_FALSE(panel->activeSelf());
}
}  // namespace
