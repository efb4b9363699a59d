/*
 * Lays out RectTransforms under a canvas and checks where they land in screen pixels, then sends
 * presses to such points. The canvas's scale factor turns canvas units into pixels, and anchors,
 * pivot, size and position place each element within its parent. Tests change the inputs, step a
 * frame so that the layout follows, and only then read screenRect. The pointer tests build on the
 * same fixture with two overlapping buttons.
 */
#include <gtest/gtest.h>

#include "platform/engine/render/camera.h"
#include "platform/engine/stepping.h"
#include "platform/engine/ui/box_collider_2d.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/press_button.h"
#include "platform/engine/ui/rect_transform.h"

using namespace engine;

namespace {

void expectRect(Rect actual, Rect expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

// A screen twice the canvas's reference size: one canvas unit is two pixels.
struct LayoutTest : ::testing::Test {
    Runtime runtime;
    GameObject& root = runtime.createObject("Canvas");
    Canvas* canvas = nullptr;

    // Both ratios are 2 (960 / 480 and 1600 / 800), so the scale is 2 whichever side is matched.
    // The frame at the end lays the canvas out before a test reads it.
    void SetUp() override {
        runtime.screen().width = 960;
        runtime.screen().height = 1600;
        canvas = &root.addComponent<Canvas>();
        canvas->referenceResolution = {480, 800};
        engine::frames(runtime, 1);
    }

    RectTransform& element(const char* name, Transform* parent = nullptr) {
        GameObject& object = runtime.createObject(name, parent ? parent : &root.transform());
        return object.addComponent<RectTransform>();
    }
};

TEST_F(LayoutTest, ScreenCanvasScalesTheReferenceSizeToTheScreen) {
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2);
    expectRect(root.getComponent<RectTransform>()->screenRect(), {0, 0, 960, 1600});
    // At 1 the height alone decides: 720 / 800 = 0.9, where the width would give 1280 / 480, about
    // 2.67. The scale follows the screen at once, while the rectangle is read after a frame.
    canvas->matchWidthOrHeight = 1;
    runtime.screen().width = 1280;
    runtime.screen().height = 720;
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.9f);
    engine::frames(runtime, 1);
    expectRect(root.getComponent<RectTransform>()->screenRect(), {0, 0, 1280, 720});
}

TEST_F(LayoutTest, AnExpandingCanvasFitsTheWholeReferenceSizeOnEveryScreen) {
    canvas->screenMatchMode = engine::ScreenMatchMode::Expand;
    struct Case {
        int width, height;
        float scale;
    };
    // Upright phone, the reference itself, a wide window, and both ends of 9:21 and 21:9.
    for (const Case c : {Case{540, 1170, 1.125f}, Case{480, 800, 1}, Case{1280, 720, 0.9f}, Case{540, 1260, 1.125f},
                         Case{2520, 1080, 1.35f}}) {
        runtime.screen().width = c.width;
        runtime.screen().height = c.height;
        // Expand takes the smaller of the two ratios. For 540 x 1170 these are 1.125 and 1.4625,
        // so the scale is 1.125 and the canvas measures 480 x 1040 units: the width fits exactly
        // and the height has room to spare.
        EXPECT_FLOAT_EQ(canvas->scaleFactor(), c.scale) << c.width << "x" << c.height;
        engine::frames(runtime, 1);
        const engine::Rect size = root.getComponent<RectTransform>()->rect();
        EXPECT_GE(size.width, 480 - 1e-3f);
        EXPECT_GE(size.height, 800 - 1e-3f);
    }
}

TEST_F(LayoutTest, AnchorsPivotAndPositionPlaceAnElement) {
    RectTransform& corner = element("Corner");
    corner.anchorMin = corner.anchorMax = corner.pivot = vec2(1, 1);
    corner.sizeDelta = {100, 50};
    corner.setAnchoredPosition({-10, -10});
    RectTransform& fill = element("Fill");
    fill.stretchToParent();
    RectTransform& inner = element("Inner", &fill.transform());
    inner.anchorMin = {0, 0};
    inner.anchorMax = {0.5f, 1};
    inner.sizeDelta = {-20, -20};
    engine::frames(runtime, 1);
    // With both anchors on one point sizeDelta is the whole size, 100 x 50 units or 200 x 100
    // pixels. The offset of -10 units is 20 pixels in from the top right, as y grows upwards.
    expectRect(corner.screenRect(), {960 - 20 - 200, 1600 - 20 - 100, 200, 100});
    expectRect(fill.screenRect(), {0, 0, 960, 1600});
    // The anchors span the left half, 240 x 800 units, and sizeDelta takes 20 off each dimension.
    // That leaves 220 x 780 units, or 440 x 1560 pixels, inset by 20 pixels on each side.
    expectRect(inner.screenRect(), {20, 20, 480 - 40, 1600 - 40});
    EXPECT_EQ(corner.anchoredPosition(), vec2(-10, -10));
}

TEST_F(LayoutTest, ElementsFollowTheScreenAndKeepPlacesSetThroughTheTransform) {
    RectTransform& corner = element("Corner");
    corner.anchorMin = corner.anchorMax = corner.pivot = vec2(1, 1);
    corner.sizeDelta = {100, 50};
    RectTransform& moved = element("Moved");
    engine::frames(runtime, 1);
    moved.transform().setPosition({100, 200, 0});  // world units are screen pixels
    // Pixels (100, 200) are units (50, 100) from the bottom left; the anchor lies at the canvas
    // centre, (240, 400), giving (-190, -300).
    EXPECT_EQ(moved.anchoredPosition(), vec2(50 - 240, 100 - 400));
    runtime.screen().width = 480;
    runtime.screen().height = 800;
    engine::frames(runtime, 1);
    expectRect(corner.screenRect(), {480 - 100, 800 - 50, 100, 50});
    EXPECT_EQ(moved.anchoredPosition(), vec2(50 - 240, 100 - 400));
    // The scale is now 1 and the anchored position is what is kept, so x becomes 240 - 190 = 50
    // pixels.
    EXPECT_NEAR(moved.transform().position().x, 50, 1e-3f);
}

TEST_F(LayoutTest, ACopiedElementKeepsItsPlaceUnderItsNewParent) {
    RectTransform& coin = element("Coin");
    coin.sizeDelta = {20, 20};
    coin.setAnchoredPosition({30, 40});
    GameObject& copy = runtime.instantiate(coin.gameObject(), &root.transform());
    engine::frames(runtime, 1);
    EXPECT_EQ(copy.getComponent<RectTransform>()->anchoredPosition(), vec2(30, 40));
    expectRect(copy.getComponent<RectTransform>()->screenRect(), coin.screenRect());
}

struct PointerTest : LayoutTest {
    int backPresses = 0, frontPresses = 0;
    Button* back = nullptr;
    Button* front = nullptr;
    void SetUp() override {
        LayoutTest::SetUp();
        // Creation order matters: Front comes later under the same parent and is drawn over Back.
        // In pixels Back covers x 280 to 680 and y 600 to 1000, Front x 480 to 680 and y 700 to
        // 900.
        back = &button("Back", {0, 0}, {200, 200}, backPresses);
        front = &button("Front", {50, 0}, {100, 100}, frontPresses);
        engine::frames(runtime, 1);
    }
    Button& button(const char* name, vec2 position, vec2 size, int& counter) {
        RectTransform& rect = element(name);
        rect.sizeDelta = size;
        rect.setAnchoredPosition(position);
        rect.gameObject().addComponent<Image>();
        Button& b = rect.gameObject().addComponent<Button>();
        b.onClick.addListener([&counter] { ++counter; });
        return b;
    }
};

TEST_F(PointerTest, ThePressGoesToTheElementDrawnOnTop) {
    // The centre lies exactly on Front's left edge, x 480, which counts as inside; x 330 is on
    // Back alone.
    const vec2 centre(480, 800), leftOfFront(480 - 150, 800);
    EXPECT_TRUE(pressAt(runtime, centre));
    EXPECT_TRUE(pressAt(runtime, leftOfFront));
    EXPECT_EQ(frontPresses, 1);
    EXPECT_EQ(backPresses, 1);
    EXPECT_FALSE(pressAt(runtime, {5, 5}));  // nothing there
    EXPECT_EQ(buttonAt(runtime, centre), front);
    EXPECT_EQ(buttonAt(runtime, leftOfFront), back);
    EXPECT_EQ(buttonAt(runtime, {5, 5}), nullptr);
}

TEST_F(PointerTest, ALockedTopElementSwallowsThePressAndAGroupCanLetItThrough) {
    // A button that cannot be used still catches the pointer, so Back beneath it gets nothing
    // until Front's group stops blocking raycasts.
    front->setInteractable(false);
    EXPECT_FALSE(pressAt(runtime, {480, 800}));
    EXPECT_EQ(buttonAt(runtime, {480, 800}), nullptr);
    EXPECT_EQ(backPresses, 0);
    front->gameObject().addComponent<CanvasGroup>().blocksRaycasts = false;
    EXPECT_TRUE(pressAt(runtime, {480, 800}));
    EXPECT_EQ(backPresses, 1);
    EXPECT_EQ(frontPresses, 0);
}

struct MouseDown : Cloneable<MouseDown> {
    int presses = 0;
    // Registering the method under its name lets the engine call it on a press, with no Button on
    // the object.
    MouseDown() { method<&MouseDown::OnMouseDown>("OnMouseDown"); }
    void OnMouseDown() { ++presses; }
};

TEST_F(PointerTest, AFlatColliderInTheWorldTakesPressesNoUiElementCaught) {
    GameObject& cameraObject = runtime.createObject("Camera");
    cameraObject.setTag("MainCamera");
    cameraObject.addComponent<Camera>();
    GameObject& sign = runtime.createObject("Sign");
    sign.transform().setPosition({0, 0, 10});
    auto& collider = sign.addComponent<BoxCollider2D>();
    collider.size = {6, 2};
    auto& target = sign.addComponent<MouseDown>();
    // x 180 is clear of Back, which starts at 280, so the press falls through to the collider.
    EXPECT_TRUE(pressAt(runtime, {480 - 300, 800}));  // left of the buttons, on the sign
    EXPECT_EQ(target.presses, 1);
    EXPECT_FALSE(pressAt(runtime, {480, 800 + 500}));  // above the sign
    collider.setEnabled(false);  // what a lock overlay does
    EXPECT_FALSE(pressAt(runtime, {480 - 300, 800}));
    EXPECT_EQ(target.presses, 1);
}

}  // namespace
