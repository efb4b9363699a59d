// Runs a small scene in a real window (under Xvfb in CI) and checks what was drawn.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "desktop/desktop_app.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/render/curved_world_controller.h"
#include "platform/engine/render/mesh_renderer.h"
#include "platform/engine/runtime.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/raw_image.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/text.h"

using namespace engine;

namespace {

struct DrawnScene {
    Runtime runtime;
    DrawnScene() {
        GameObject& cam = runtime.createObject("Main Camera");
        cam.setTag("MainCamera");
        cam.transform().setPosition({0, 3, -6});
        cam.transform().setEulerAngles({15, 0, 0});
        cam.addComponent<Camera>();
        runtime.createObject("Bend").addComponent<CurvedWorldController>().XBend = 2;

        auto ground = Material::create("Ground");
        ground->setColor(Color(0.1f, 0.7f, 0.2f));
        GameObject& road = runtime.createObject("Road");
        road.transform().setLocalScale({6, 0.2f, 80});
        road.transform().setPosition({0, 0, 38});
        road.addComponent<MeshRenderer>(PrimitiveShape::Box, ground);

        auto red = Material::create("Hurdle");
        red->setColor(Color(0.9f, 0.1f, 0.1f));
        GameObject& hurdle = runtime.createObject("Hurdle");
        hurdle.transform().setPosition({0, 0.6f, 6});
        hurdle.addComponent<MeshRenderer>(PrimitiveShape::Sphere, red);

        GameObject& canvasObject = runtime.createObject("Canvas");
        canvasObject.addComponent<RectTransform>();
        canvasObject.addComponent<Canvas>();
        GameObject& bar = runtime.createObject("Bar", &canvasObject.transform());
        auto& rect = bar.addComponent<RectTransform>();
        rect.anchorMin = {0, 1};
        rect.anchorMax = {1, 1};
        rect.pivot = {0.5f, 1};
        rect.sizeDelta = {0, 60};
        Image& image = bar.addComponent<Image>();
        image.color = Color(0.1f, 0.1f, 0.9f, 1);
        GameObject& label = runtime.createObject("Score", &bar.transform());
        label.addComponent<RectTransform>().stretchToParent();
        Text& text = label.addComponent<Text>();
        text.text = "Score 123";
        text.fontSize = 28;
        text.color = Color::white();

        GameObject& picture = runtime.createObject("Picture", &canvasObject.transform());
        auto& pictureRect = picture.addComponent<RectTransform>();
        pictureRect.anchorMin = pictureRect.anchorMax = pictureRect.pivot = {0, 0};
        pictureRect.sizeDelta = {60, 60};
        auto texture = Texture2D::create(4, 4, TextureFormat::RGB24, false);
        texture->fill(Color(1, 0.9f, 0));
        texture->apply();
        picture.addComponent<RawImage>().texture = texture;
    }
};

struct Png {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
};

// Reads the screenshot back through the runtime's own image decoding.
Png readPng(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Texture2D t(1, 1, TextureFormat::RGB24, false);
    Png png;
    if (!t.loadImage(bytes)) return png;
    png.width = t.width();
    png.height = t.height();
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) {
            const Color c = t.getPixel(x, y);
            png.rgb.insert(png.rgb.end(), {uint8_t(c.r * 255), uint8_t(c.g * 255), uint8_t(c.b * 255)});
        }
    return png;
}

TEST(DesktopWindow, DrawsTheSceneAndTheCanvasIntoTheScreenshot) {
    DrawnScene scene;
    const std::string path = (std::filesystem::temp_directory_path() / ("unicorn-window-" + std::to_string(::getpid()) + ".png")).string();
    std::filesystem::remove(path);
    desktop::DesktopOptions options;
    options.window.width = 640;
    options.window.height = 360;
    options.seconds = 0.3f;
    options.screenshot = path;
    const int rc = desktop::runInWindow(scene.runtime, options);
    ASSERT_NE(rc, desktop::kNoWindow) << "no display: run this test under xvfb-run";
    const Png png = readPng(path);
    ASSERT_EQ(png.width, 640);
    ASSERT_EQ(png.height, 360);

    auto pixel = [&](int x, int yFromBottom) {
        const size_t i = (size_t(yFromBottom) * size_t(png.width) + size_t(x)) * 3;
        return std::array<int, 3>{png.rgb[i], png.rgb[i + 1], png.rgb[i + 2]};
    };
    int green = 0, red = 0, blue = 0, white = 0, yellow = 0;
    for (int y = 0; y < png.height; ++y)
        for (int x = 0; x < png.width; ++x) {
            auto [r, g, b] = pixel(x, y);
            const bool lower = y < png.height / 2;
            if (lower && g > 100 && g > r + 40 && g > b + 40) ++green;
            if (r > 120 && r > g + 60 && r > b + 60) ++red;
            if (y > png.height - 60 && b > 120 && b > r + 60) ++blue;
            if (y > png.height - 60 && r > 200 && g > 200 && b > 200) ++white;
            if (x < 80 && y < 80 && r > 220 && g > 200 && b < 60) ++yellow;
        }
    EXPECT_GT(green, 5000) << "the road in the lower half";
    EXPECT_GT(red, 200) << "the hurdle";
    EXPECT_GT(blue, 10000) << "the top bar of the canvas";
    EXPECT_GT(white, 50) << "the score label on the bar";
    EXPECT_GT(yellow, 3000) << "the raw image in the lower left corner";
}

}  // namespace
