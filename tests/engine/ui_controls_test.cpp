/*
 * Presses and sets UI controls in a fresh Runtime and checks the outcome. A press enters by path
 * through pressButton or directly through Button::press, and reaches the click listeners only if
 * the button is usable, so the tests read the returned bool, counters raised by listeners and the
 * captured log. Image, Slider and CanvasGroup are driven through their setters and read back for
 * clamping, rounding and NaN. A LogCapture has to exist before the call whose message is tested.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/log.h"
#include "platform/engine/stepping.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/press_button.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/ui_system.h"

using namespace engine;

namespace {

// Canvas/Menu/Play, with a click counter on the button.
struct MenuScene {
    // Members initialise in declaration order, so the runtime comes first and each parent stands
    // above the child that takes its transform.
    Runtime runtime;
    GameObject& canvas = runtime.createObject("Canvas");
    GameObject& menu = runtime.createObject("Menu", &canvas.transform());
    GameObject& play = runtime.createObject("Play", &menu.transform());
    Button* button = nullptr;
    int clicks = 0;

    MenuScene() {
        canvas.addComponent<Canvas>();
        menu.addComponent<RectTransform>();
        play.addComponent<RectTransform>();
        play.addComponent<Image>();
        button = &play.addComponent<Button>();
        // The listener holds this, so the scene must stay at its address for as long as the button
        // can be pressed.
        button->onClick.addListener([this] { ++clicks; });
    }
};

struct ButtonScene : ::testing::Test, MenuScene {};

TEST_F(ButtonScene, PressRunsTheListenersOfAnUsableButton) {
    EXPECT_TRUE(pressButton(runtime, "Canvas/Menu/Play"));
    EXPECT_TRUE(button->press());
    EXPECT_EQ(clicks, 2);
}

// The UI announces each press taken around its listeners, a press made inside one nested within it;
// a refused press announces nothing.
TEST_F(ButtonScene, APressTakenIsAnnouncedAroundItsListeners) {
    GameObject& other = runtime.createObject("Other", &menu.transform());
    other.addComponent<RectTransform>();
    Button& inner = other.addComponent<Button>();
    std::string heard;
    UiSystem& ui = runtime.system<UiSystem>();
    ui.pressBegins.add(nullptr, [&](Button& b) { heard += b.gameObject().name() + "("; });
    ui.pressEnds.add(nullptr, [&](Button& b) { heard += ")" + b.gameObject().name() + " "; });
    button->onClick.addListener([&] {
        heard += "click ";
        inner.press();
    });
    EXPECT_TRUE(button->press());
    // Play's begin comes first, then its listener writes click, the nested press adds its own
    // pair, and only then does Play's end close the string. Other has no listeners, yet its press
    // is announced.
    EXPECT_EQ(heard, "Play(click Other()Other )Play ");
    heard.clear();
    button->setInteractable(false);
    EXPECT_FALSE(button->press());
    EXPECT_EQ(heard, "");
}

TEST(ButtonPress, IsRefusedWhenTheButtonCannotBeUsed) {
    struct Case {
        const char* what;
        std::function<void(MenuScene&)> spoil;
        const char* logged;
    };
    const Case cases[] = {
        {"not interactable", [](MenuScene& s) { s.button->setInteractable(false); }, "is not interactable"},
        {"disabled", [](MenuScene& s) { s.button->setEnabled(false); }, "is disabled"},
        {"object inactive", [](MenuScene& s) { s.play.setActive(false); }, "is inactive"},
        {"parent inactive", [](MenuScene& s) { s.menu.setActive(false); }, "is inactive"},
        {"group above not interactable",
         [](MenuScene& s) { s.menu.addComponent<CanvasGroup>().interactable = false; }, "canvas group above"},
        {"group two levels up not interactable",
         [](MenuScene& s) { s.canvas.addComponent<CanvasGroup>().interactable = false; }, "canvas group above"},
    };
    for (const Case& c : cases) {
        MenuScene scene;
        // Spoiling comes before the capture, so a logged reason stems from the press attempts and
        // not from the change itself. One capture spans both attempts, so either may supply the
        // message.
        c.spoil(scene);
        LogCapture capture;
        EXPECT_FALSE(pressButton(scene.runtime, "Canvas/Menu/Play")) << c.what;
        EXPECT_FALSE(scene.button->press()) << c.what;
        EXPECT_EQ(scene.clicks, 0) << c.what;
        EXPECT_TRUE(capture.contains(c.logged)) << c.what;
    }
}

TEST_F(ButtonScene, CanvasGroupsCountUntilOneIgnoresItsParents) {
    canvas.addComponent<CanvasGroup>().interactable = false;
    auto& own = menu.addComponent<CanvasGroup>();
    own.ignoreParentGroups = true;
    // The canvas's group forbids, but the menu's group allows and ends the search upwards, so the
    // press is taken.
    EXPECT_TRUE(button->press());
    own.interactable = false;
    EXPECT_FALSE(button->press());
    own.setEnabled(false);  // a disabled group does not count: the canvas's group forbids again
    EXPECT_FALSE(button->press());
    canvas.getComponent<CanvasGroup>()->interactable = true;
    EXPECT_TRUE(button->press());
    EXPECT_EQ(clicks, 2);
}

// The answer is spent per group and not per button: once Play has acted, the asking button under
// the same menu is refused too.
TEST_F(ButtonScene, AnAnswerOnceGroupTakesOnePressUntilItIsShownAgain) {
    auto& group = menu.addComponent<CanvasGroup>();
    group.answersOnce = true;
    GameObject& video = runtime.createObject("Video", &menu.transform());
    auto& asks = video.addComponent<Button>();
    asks.spendsAnswer = false;
    int asked = 0;
    asks.onClick.addListener([&] { ++asked; });

    // A button that only asks leaves the group answering; one that acts spends it.
    EXPECT_TRUE(asks.press());
    EXPECT_TRUE(button->press());
    EXPECT_FALSE(button->press());
    EXPECT_FALSE(asks.press());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(asked, 1);
    menu.setActive(false);
    menu.setActive(true);
    EXPECT_TRUE(button->press());
    EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonScene, APressTooSoonAfterTheLastIsTheSameTapBouncing) {
    button->pressInterval = 0.3f;
    EXPECT_TRUE(button->press());
    runtime.step(0.1f);
    EXPECT_FALSE(button->press());
    // Now 0.35 s have passed since the press that was taken, but only 0.25 s since the refused
    // one. With an interval of 0.3 s the press succeeds, so a refused press does not restart the
    // wait.
    runtime.step(0.25f);
    EXPECT_TRUE(button->press());
    EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonScene, MissingPathsAndButtonsAreLogged) {
    LogCapture capture;
    EXPECT_FALSE(pressButton(runtime, "Canvas/Menu/Nothing"));
    EXPECT_TRUE(capture.contains("no object at 'Canvas/Menu/Nothing'"));
    EXPECT_FALSE(pressButton(runtime, "Canvas/Menu"));
    EXPECT_TRUE(capture.contains("'Canvas/Menu' has no button"));
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonScene, ListenersCanBeRemovedAndChangedDuringAClick) {
    int later = 0;
    // A listener added during a click waits for the next one. The first press adds one and leaves
    // later at 0; the second runs that one, making later 1, and adds another that has not run yet.
    button->onClick.addListener([&] { button->onClick.addListener([&] { ++later; }); });
    button->press();
    EXPECT_EQ(later, 0);
    button->press();
    EXPECT_EQ(later, 1);
    // This drops the scene's own counter as well, so clicks stays at 2 after the third press.
    button->onClick.removeAllListeners();
    EXPECT_EQ(button->onClick.listenerCount(), 0u);
    EXPECT_TRUE(button->press());  // a usable button with nothing to run still takes the press
    EXPECT_EQ(clicks, 2);
}

struct Counter : Cloneable<Counter> {
    int count = 0;
};

TEST(ButtonCopy, AListenerHoldingARefIntoTheTemplateCallsTheCopy) {
    Runtime runtime;
    GameObject& original = runtime.createObject("Coin");
    auto& counter = original.addComponent<Counter>();
    auto& button = original.addComponent<Button>();
    // The Ref is captured by value, so the copied listener has its own, and instantiate points
    // that one at the copy's Counter.
    button.onClick.addListener([target = Ref<Counter>(counter)] {
        if (target) ++target->count;
    });
    GameObject& copy = runtime.instantiate(original);
    ASSERT_TRUE(copy.getComponent<Button>()->press());
    EXPECT_EQ(copy.getComponent<Counter>()->count, 1);
    EXPECT_EQ(counter.count, 0);
}

struct Opener : Cloneable<Opener> {
    int opened = 0;
    void Open() { ++opened; }
};

TEST(ButtonTargets, EachListenerSaysWhatItCallsAndACopyNamesTheCopy) {
    Runtime runtime;
    GameObject& original = runtime.createObject("Door");
    auto& opener = original.addComponent<Opener>();
    auto& button = original.addComponent<Button>();
    Ref<Opener> target(opener);
    // The callable and its description are passed separately, so they must be kept naming the same
    // component and method. Taking the name from the member pointer makes it follow a rename of
    // Open.
    button.onClick.addListener([target] { target->Open(); }, {&opener, std::string(memberName<&Opener::Open>())});
    const auto said = button.onClick.addListener(UiAction("rings the bell", [] {}));
    GameObject& copy = runtime.instantiate(original);

    std::vector<const UiTarget*> targets;
    // Targets come in the order the listeners were added. The first names the copy's Opener
    // although the original's was given; a UiAction has only its text.
    copy.getComponent<Button>()->onClick.targets(targets);
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(targets[0]->component.get(), copy.getComponent<Opener>());
    EXPECT_EQ(targets[0]->what, "Open");
    EXPECT_EQ(targets[1]->component.get(), nullptr);
    EXPECT_EQ(targets[1]->what, "rings the bell");

    button.onClick.removeListener(said);
    targets.clear();
    button.onClick.targets(targets);
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets[0]->what, "Open");
    button.onClick.removeAllListeners();
    targets.clear();
    button.onClick.targets(targets);
    EXPECT_TRUE(targets.empty());
}

TEST(ImageFill, FillAmountStaysBetweenZeroAndOne) {
    Runtime runtime;
    auto& image = runtime.createObject("Bar").addComponent<Image>();
    EXPECT_FLOAT_EQ(image.fillAmount(), 1);
    const float in[] = {0.25f, -0.5f, 1.7f, 0, 1, 1e30f, -INFINITY};
    const float out[] = {0.25f, 0, 1, 0, 1, 1, 0};
    for (size_t i = 0; i < std::size(in); ++i) {
        image.setFillAmount(in[i]);
        EXPECT_FLOAT_EQ(image.fillAmount(), out[i]) << in[i];
    }
    // 0.4 is neither end of the range nor the default, so reading it back proves that NaN was
    // rejected. Ordered comparisons with NaN are false, so a plain clamp can let it through.
    image.setFillAmount(0.4f);
    LogCapture capture;
    image.setFillAmount(std::nanf(""));
    EXPECT_FLOAT_EQ(image.fillAmount(), 0.4f);
    EXPECT_TRUE(capture.contains("not a number"));
}

struct SliderTest : ::testing::Test {
    Runtime runtime;
    GameObject& object = runtime.createObject("Slider");
    Slider& slider = object.addComponent<Slider>();
    std::vector<float> changes;
    void SetUp() override {
        slider.onValueChanged.addListener([this](float v) { changes.push_back(v); });
    }
};

TEST_F(SliderTest, ValueIsClampedToTheRangeAndRoundedForWholeNumbers) {
    slider.setMaxValue(10);
    struct Case {
        float set;
        bool whole;
        float value;
    };
    // Rounding never carries a value past the range: 10.7 would round to 11 but ends at the
    // maximum of 10. Without whole numbers 4.5 is kept, and -3 rises to the minimum, still 0 here.
    const Case cases[] = {{4.5f, false, 4.5f}, {12, false, 10}, {-3, false, 0}, {3.6f, true, 4}, {3.4f, true, 3},
                          {10.7f, true, 10}};
    for (const Case& c : cases) {
        slider.setWholeNumbers(c.whole);
        slider.setValue(c.set);
        EXPECT_FLOAT_EQ(slider.value(), c.value) << c.set;
    }
    slider.setValue(8);
    slider.setMaxValue(5);  // a smaller range pulls the value in
    EXPECT_FLOAT_EQ(slider.value(), 5);
    slider.setValue(1);
    slider.setMinValue(2);  // and a raised minimum pushes it up
    EXPECT_FLOAT_EQ(slider.value(), 2);
    // The value sits on the minimum, so its share of the range 2 to 5 is (2 - 2) / (5 - 2) = 0.
    EXPECT_FLOAT_EQ(slider.normalizedValue(), 0);
}

TEST_F(SliderTest, ChangesAreAnnouncedOnceAndShownByTheFill) {
    auto& fill = runtime.createObject("Fill", &object.transform()).addComponent<RectTransform>();
    slider.fillRect = fill;
    slider.setMaxValue(4);
    slider.setValue(1);
    slider.setValue(1);
    slider.setValueWithoutNotify(3);
    slider.setValue(9);
    // The second set repeats the value and the third is silent, so neither is recorded. The 9 is
    // clamped to 4 before it is announced, and 4 of 4 puts the fill's right anchor at 1.
    EXPECT_EQ(changes, (std::vector<float>{1, 4}));
    EXPECT_EQ(fill.anchorMax, vec2(1, 1));
    slider.setNormalizedValue(0.25f);
    EXPECT_FLOAT_EQ(slider.value(), 1);
    EXPECT_EQ(fill.anchorMin, vec2(0, 0));
    EXPECT_EQ(fill.anchorMax, vec2(0.25f, 1));
    LogCapture capture;
    slider.setValue(std::nanf(""));
    EXPECT_FLOAT_EQ(slider.value(), 1);
    EXPECT_TRUE(capture.contains("not a number"));
}

TEST(CanvasGroupAlpha, GroupsMultiplyTheElementsAlpha) {
    Runtime runtime;
    GameObject& panel = runtime.createObject("Panel");
    GameObject& label = runtime.createObject("Label", &panel.transform());
    auto& text = label.addComponent<Text>();
    text.color = Color::white().withAlpha(0.5f);
    auto& group = panel.addComponent<CanvasGroup>();
    group.setAlpha(0.5f);
    EXPECT_FLOAT_EQ(text.effectiveAlpha(), 0.25f);
    // Alpha is held between 0 and 1: 3 is stored as 1, and -1 brings the text's product to 0.
    group.setAlpha(3);
    EXPECT_FLOAT_EQ(group.alpha(), 1);
    group.setAlpha(-1);
    EXPECT_FLOAT_EQ(text.effectiveAlpha(), 0);
}

}  // namespace
