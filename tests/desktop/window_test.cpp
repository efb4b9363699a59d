// Runs a small scene in a real window (under Xvfb in CI) and checks what was drawn.

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "desktop/desktop_app.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/render/curved_world_controller.h"
#include "platform/engine/render/mesh_builder.h"
#include "platform/engine/render/mesh_renderer.h"
#include "platform/engine/runtime.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/raw_image.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/text.h"

using namespace engine;

namespace {

// The Runtime owns each object made here, so the references in the constructor stay usable while
// the struct lives. The parts get clearly different colours (green road, red hurdle, blue bar,
// white text, yellow picture) because the test tells them apart by colour alone. A new part should
// keep that separation, or it will be counted as one of these.
struct DrawnScene {
    Runtime runtime;
    DrawnScene() {
        GameObject& cam = runtime.createObject("Main Camera");
        cam.setTag("MainCamera");
        // Tilted 15 degrees down from height 3, the centre of the view has dropped 12 * tan(15°) =
        // 3.2 units by z = 6. That brings the hurdle at y 0.6 close to the middle of the picture
        // and leaves the road in the lower half.
        cam.transform().setPosition({0, 3, -6});
        cam.transform().setEulerAngles({15, 0, 0});
        cam.addComponent<Camera>();
        runtime.createObject("Bend").addComponent<CurvedWorldController>().XBend = 2;

        auto ground = Material::create("Ground");
        ground->setColor(Color(0.1f, 0.7f, 0.2f));
        GameObject& road = runtime.createObject("Road");
        // A unit box scaled to 80 and centred on z = 38 runs from z = -2 to z = 78, so the road
        // begins in front of the camera at z = -6. Its top lies at 0.2 / 2 = 0.1.
        road.transform().setLocalScale({6, 0.2f, 80});
        road.transform().setPosition({0, 0, 38});
        road.addComponent<MeshRenderer>(PrimitiveShape::Box, ground);

        auto red = Material::create("Hurdle");
        red->setColor(Color(0.9f, 0.1f, 0.1f));
        GameObject& hurdle = runtime.createObject("Hurdle");
        // A sphere one unit across with its centre at 0.6 rests on the road's top: 0.6 - 0.5 =
        // 0.1.
        hurdle.transform().setPosition({0, 0.6f, 6});
        hurdle.addComponent<MeshRenderer>(PrimitiveShape::Sphere, red);

        GameObject& canvasObject = runtime.createObject("Canvas");
        canvasObject.addComponent<RectTransform>();
        canvasObject.addComponent<Canvas>();
        GameObject& bar = runtime.createObject("Bar", &canvasObject.transform());
        auto& rect = bar.addComponent<RectTransform>();
        // Anchors at both ends of the canvas's top edge make the bar as wide as the canvas, with
        // sizeDelta.x of 0 adding nothing. The pivot at the top lets its height of 60 hang
        // downward into view.
        rect.anchorMin = {0, 1};
        rect.anchorMax = {1, 1};
        rect.pivot = {0.5f, 1};
        rect.sizeDelta = {0, 60};
        Image& image = bar.addComponent<Image>();
        image.color = Color(0.1f, 0.1f, 0.9f, 1);
        GameObject& label = runtime.createObject("Score", &bar.transform());
        // The label fills the bar, so its white glyphs fall in the same top rows where the test
        // counts blue and white.
        label.addComponent<RectTransform>().stretchToParent();
        Text& text = label.addComponent<Text>();
        text.text = "Score 123";
        text.fontSize = 28;
        text.color = Color::white();

        GameObject& picture = runtime.createObject("Picture", &canvasObject.transform());
        auto& pictureRect = picture.addComponent<RectTransform>();
        // Anchors and pivot share the lower left corner, which puts a 60 by 60 square, 3600
        // pixels, exactly in that corner. The test looks for it in the lowest 80 by 80 pixels.
        pictureRect.anchorMin = pictureRect.anchorMax = pictureRect.pivot = {0, 0};
        pictureRect.sizeDelta = {60, 60};
        // With every texel the same colour, neither filtering nor stretching 4 texels over 60
        // units can change what is drawn. The pixels are written first, then applied, then the
        // texture is handed to the image.
        auto texture = Texture2D::create(4, 4, TextureFormat::RGB24, false);
        texture->fill(Color(1, 0.9f, 0));
        texture->apply();
        picture.addComponent<RawImage>().texture = texture;
    }
};

// A point-sampled texture of two texels: red on the left, blue on the right.
std::shared_ptr<Texture2D> redAndBlueTexels() {
    // The two texels have their centres at u = 0.25 and u = 0.75, the coordinates that the palette
    // models use to pick one colour.
    auto texels = Texture2D::create(2, 1, TextureFormat::RGB24, false);
    texels->setPixel(0, 0, Color(0.9f, 0.1f, 0.1f));
    texels->setPixel(1, 0, Color(0.1f, 0.1f, 0.9f));
    // Point sampling keeps the border between the texels hard. With blending, a face spanning both
    // would show purples in between, which the panel test counts as mixed.
    texels->setFilterMode(FilterMode::Point);
    texels->apply();
    return texels;
}

// Four panels side by side facing the camera: a box whose faces span both texels of a red-and-blue
// texture, a palette model whose every triangle samples the blue texel, a grey box with a ground
// detail of dark and light squares and a grey box without.
struct TexturedPanels {
    Runtime runtime;
    TexturedPanels() {
        GameObject& cam = runtime.createObject("Main Camera");
        cam.setTag("MainCamera");
        // The camera looks straight along z without any tilt. The panels are 0.2 deep around z =
        // 0, so their fronts lie at z = -0.1, which gives the distance of 5.9 used when counting.
        cam.transform().setPosition({0, 0, -6});
        cam.addComponent<Camera>();

        auto textured = Material::create("Halves");
        textured->setMainTexture(redAndBlueTexels());
        // Makes and places the object but leaves the renderer to the caller, since the panels
        // differ only in mesh and material. Panels 1.8 wide at a spacing of 2.2 leave gaps of 0.4
        // between them.
        auto panel = [&](const char* name, float x) -> GameObject& {
            GameObject& o = runtime.createObject(name);
            o.transform().setPosition({x, 0, 0});
            o.transform().setLocalScale({1.8f, 1.8f, 0.2f});
            return o;
        };
        panel("Spanning", -3.3f).addComponent<MeshRenderer>(PrimitiveShape::Box, textured);
        MeshBuilder palette("Palette");
        // The coordinate is set before the box is added, so all its vertices carry u = 0.75, the
        // centre of the blue texel. No triangle then spans two texels.
        palette.uv({0.75f, 0.5f}).box({0, 0, 0}, {1, 1, 1});
        panel("Palette", -1.1f).addComponent<MeshRenderer>(palette.build(), textured);

        auto squares = Texture2D::create(8, 8, TextureFormat::RGB24, true);
        // Integer division makes squares of 4 by 4 texels. For example x = 5, y = 2 gives 1 + 0 =
        // 1, a light one, while x = 5, y = 6 gives 1 + 1 = 2, a dark one.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) squares->setPixel(x, y, (x / 4 + y / 4) % 2 ? Color(0.75f, 0.75f, 0.75f) : Color(0.25f, 0.25f, 0.25f));
        squares->apply();
        auto ground = Material::create("Ground");
        // The same base grey as the plain box below, so a difference between the two panels comes
        // from the detail texture.
        ground->setColor(Color(0.5f, 0.5f, 0.5f));
        ground->setDetailTexture(squares, {2, 2});
        panel("Detailed", 1.1f).addComponent<MeshRenderer>(PrimitiveShape::Box, ground);
        auto plain = Material::create("Plain");
        plain->setColor(Color(0.5f, 0.5f, 0.5f));
        panel("Plain", 3.3f).addComponent<MeshRenderer>(PrimitiveShape::Box, plain);
    }
};

// Three bytes per pixel, row after row from the bottom of the picture, so pixel (x, y) starts at
// (y * width + x) * 3. A width of 0 means that no picture was read.
struct Png {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
};

// Reads the screenshot back through the runtime's own image decoding.
Png readPng(const std::string& path) {
    // A file that cannot be opened yields no bytes rather than an exception. The failure shows up
    // as a picture without size, which the tests check before they index into the pixels.
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The size of 1 by 1 is a placeholder. Width and height are read from the texture after
    // loading, when it has taken on the picture's size.
    Texture2D t(1, 1, TextureFormat::RGB24, false);
    Png png;
    if (!t.loadImage(bytes)) return png;
    png.width = t.width();
    png.height = t.height();
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) {
            const Color c = t.getPixel(x, y);
            // The cast cuts off the fraction, so a channel may come out one step lower than it was
            // stored. The tests compare colours with margins far wider than that.
            png.rgb.insert(png.rgb.end(), {uint8_t(c.r * 255), uint8_t(c.g * 255), uint8_t(c.b * 255)});
        }
    return png;
}

// The runtime played in a 640×360 window for `seconds`, and its last frame; no pixels when no
// window could be opened.
Png lastFrameOf(Runtime& runtime, float seconds) {
    // The process id keeps test processes running at the same time from writing over each other's
    // picture.
    const std::string path = (std::filesystem::temp_directory_path() / ("unicorn-window-" + std::to_string(::getpid()) + ".png")).string();
    // A picture left by an earlier process with the same id would otherwise be read as this run's
    // result if no new one were written. Removing a file that does not exist is no error.
    std::filesystem::remove(path);
    desktop::DesktopOptions options;
    options.window.width = 640;
    options.window.height = 360;
    options.seconds = seconds;
    options.screenshot = path;
    // The empty picture returned here has width 0, which the callers' first assertion turns into
    // the message about the missing display.
    if (desktop::runInWindow(runtime, options) == desktop::kNoWindow) return {};
    Png png = readPng(path);
    std::filesystem::remove(path);
    return png;
}

TEST(DesktopWindow, DrawsTheSceneAndTheCanvasIntoTheScreenshot) {
    DrawnScene scene;
    const Png png = lastFrameOf(scene.runtime, 0.3f);
    // This must be an assertion that ends the test: without a picture the pixel vector is empty
    // and the loops below would have nothing to index.
    ASSERT_EQ(png.width, 640) << "no display: run this test under xvfb-run";
    ASSERT_EQ(png.height, 360);

    auto pixel = [&](int x, int yFromBottom) {
        // At a width of 640, pixel (2, 1) starts at byte (640 + 2) * 3 = 1926.
        const size_t i = (size_t(yFromBottom) * size_t(png.width) + size_t(x)) * 3;
        return std::array<int, 3>{png.rgb[i], png.rgb[i + 1], png.rgb[i + 2]};
    };
    int green = 0, red = 0, blue = 0, white = 0, yellow = 0;
    for (int y = 0; y < png.height; ++y)
        for (int x = 0; x < png.width; ++x) {
            auto [r, g, b] = pixel(x, y);
            const bool lower = y < png.height / 2;
            // The yellow picture also lies in the lower half and has a strong green channel, but
            // its red is stronger still, so it is not counted as road.
            if (lower && g > 100 && g > r + 40 && g > b + 40) ++green;
            // Yellow fails here too: its green of about 229 is too close to its red of 255 for the
            // margin of 60.
            if (r > 120 && r > g + 60 && r > b + 60) ++red;
            // These are rows 301 to 359, 59 rows of 640 pixels or 37760 in all. The limit of 10000
            // leaves ample room for the label in front of the bar.
            if (y > png.height - 60 && b > 120 && b > r + 60) ++blue;
            if (y > png.height - 60 && r > 200 && g > 200 && b > 200) ++white;
            if (x < 80 && y < 80 && r > 220 && g > 200 && b < 60) ++yellow;
        }
    EXPECT_GT(green, 5000) << "the road in the lower half";
    EXPECT_GT(red, 200) << "the hurdle";
    EXPECT_GT(blue, 10000) << "the top bar of the canvas";
    EXPECT_GT(white, 50) << "the score label on the bar";
    // The picture covers up to 60 * 60 = 3600 pixels, so 3000 allows for a few lost at its edges
    // but not for a wrong size or place.
    EXPECT_GT(yellow, 3000) << "the raw image in the lower left corner";
}

TEST(DesktopWindow, TexturesAreReadPerPixelWhereATriangleSpansTheirTexelsAndDetailShadesOnlyTheGround) {
    TexturedPanels scene;
    const Png png = lastFrameOf(scene.runtime, 0.2f);
    ASSERT_EQ(png.width, 640) << "no display: run this test under xvfb-run";

    // Colours counted over the middle of each panel.
    struct Counts {
        int red = 0, blue = 0, mixed = 0, dark = 0, light = 0;
    };
    // Projects a panel's x position to its pixel column and classifies the pixels around it. Panel
    // centres must be given as in the scene, and the formula relies on the camera standing at x =
    // 0 without rotation.
    auto count = [&](float panelX) {
        // The camera's 60 degree view at the panels' front, 5.9 units away.
        const float halfWidth = 5.9f * std::tan(glm::radians(30.f)) * float(png.width) / float(png.height);
        // The half width is 5.9 * 0.577 * 640 / 360 = 6.06 units. A panel at -3.3 lands on column
        // 320 * (1 - 0.545) = 145, one at 1.1 on column 378.
        const int centre = int(float(png.width) * 0.5f * (1 + panelX / halfWidth));
        Counts c;
        // A window of 72 by 72 pixels, 5184 in all. Half a panel, 0.9 units, is about 47 pixels
        // wide here, so reaching 36 to either side stays on the front face and away from the
        // background.
        for (int y = png.height / 2 - 36; y < png.height / 2 + 36; ++y)
            for (int x = centre - 36; x < centre + 36; ++x) {
                const size_t i = (size_t(y) * size_t(png.width) + size_t(x)) * 3;
                const int r = png.rgb[i], g = png.rgb[i + 1], b = png.rgb[i + 2];
                if (r > b + 60 && r > g + 40) ++c.red;
                if (b > r + 60 && b > g + 40) ++c.blue;
                // An even blend of the two texels would be about (127, 25, 127), which passes.
                // Pure red or pure blue fails, because one of the two channels is then no higher
                // than green.
                if (r > g + 30 && b > g + 30 && std::abs(r - b) < 60) ++c.mixed;
                const bool grey = std::abs(r - g) < 12 && std::abs(g - b) < 12;
                // Greys from 80 to 110 count as neither dark nor light. The plain box has to fall
                // in that gap.
                if (grey && r < 80) ++c.dark;
                if (grey && r > 110) ++c.light;
            }
        return c;
    };
    const Counts spanning = count(-3.3f), palette = count(-1.1f), detailed = count(1.1f), plain = count(3.3f);
    EXPECT_GT(spanning.red, 2000) << "the spanning box's red half";
    EXPECT_GT(spanning.blue, 2000) << "the spanning box's blue half";
    // The seam between the halves may cost a column of blended pixels, 72 of them, which stays
    // under the limit. Blending across the face would give thousands.
    EXPECT_LT(spanning.mixed, 100) << "texels blended across the face";
    EXPECT_GT(palette.blue, 5000) << "the palette model in its blue texel";
    // Counts cannot be negative, so a sum of 0 means that both are 0.
    EXPECT_EQ(palette.red + palette.mixed, 0);
    EXPECT_GT(detailed.dark, 1000) << "the detail's dark squares";
    EXPECT_GT(detailed.light, 1000) << "the detail's light squares";
    // The plain box is drawn with the detailed one, in its own even grey.
    EXPECT_EQ(plain.dark + plain.light, 0);
}

}  // namespace

namespace {

// The game may start while the window opens: the session shows the runtime it gets from there
// (on a thread of its own), opens nothing when none starts, and lets what the start throws out.
TEST(DesktopWindow, ShowsTheRuntimeStartedWhileTheWindowOpens) {
    // Declared outside the callback because the window plays this runtime after the callback has
    // returned, and the test still reads its clock after the run.
    std::unique_ptr<DrawnScene> scene;
    std::thread::id startedOn;
    desktop::DesktopOptions options;
    options.window.width = 320;
    options.window.height = 180;
    options.seconds = 0.1f;
    options.whileOpening = [&]() -> Runtime* {
        startedOn = std::this_thread::get_id();
        scene = std::make_unique<DrawnScene>();
        return &scene->runtime;
    };
    // This overload takes no runtime and gets it from whileOpening instead.
    ASSERT_NE(desktop::runInWindow(options), desktop::kNoWindow) << "no display: run this test under xvfb-run";
    EXPECT_NE(startedOn, std::this_thread::get_id());
    EXPECT_GE(scene->runtime.time().time, 0.1f) << "the runtime started beside was played";

    // The cast gives the lambda the return type Runtime*; a bare nullptr would make it nullptr_t.
    options.whileOpening = [] { return static_cast<Runtime*>(nullptr); };
    // The same result also stands for a missing display, but the run above has already opened a
    // window, so here it comes from the null runtime.
    EXPECT_EQ(desktop::runInWindow(options), desktop::kNoWindow) << "a start that fails opens nothing";
    // The return type has to be written out, since a lambda that only throws would be taken to
    // return void. The exception has to travel from the starting thread to the caller to be caught
    // here.
    options.whileOpening = []() -> Runtime* { throw std::runtime_error("broken content"); };
    EXPECT_THROW(desktop::runInWindow(options), std::runtime_error);
}

}  // namespace

namespace {

// Two small models drawn once each from one palette, the right one mirrored: they are drawn in one
// call, each in its own colour, the mirrored one showing its outer faces lit as the other's.
TEST(DesktopWindow, SmallModelsSharingAPaletteAreDrawnInOneCallMirroredOnesIncluded) {
    Runtime runtime;
    GameObject& cam = runtime.createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition({0, 0, -6});
    // One even background colour lets a single corner pixel stand for the whole background when
    // the models' pixels are picked out below.
    cam.addComponent<Camera>().clearFlags = CameraClear::SolidColor;
    auto material = Material::create("Palette");
    material->setMainTexture(redAndBlueTexels());
    // The column u selects the palette texel, 0.25 for red and 0.75 for blue, and mirror is the
    // sign put on the x scale.
    const struct {
        const char* name;
        float x, u, mirror;
    } models[] = {{"Red", -1.5f, 0.25f, 1}, {"Blue", 1.5f, 0.75f, -1}};
    for (const auto& m : models) {
        MeshBuilder shape(m.name);
        // The colour sits in the mesh's coordinates and not in the material, so both models can
        // share one material and still differ.
        shape.uv({m.u, 0.5f}).box({0, 0, 0}, {1, 1, 1});
        GameObject& o = runtime.createObject(m.name);
        o.transform().setPosition({m.x, 0, 0});
        // A negative scale on one axis reverses the winding of the triangles. Unless drawing
        // allows for that, the mirrored box shows its inner faces.
        o.transform().setLocalScale({1.6f * m.mirror, 1.6f, 1.6f});
        o.transform().setEulerAngles({20, 30, 0});
        o.addComponent<MeshRenderer>(shape.build(), material);
    }
    desktop::FrameReport report;
    const std::string path = (std::filesystem::temp_directory_path() / ("unicorn-merged-" + std::to_string(::getpid()) + ".png")).string();
    desktop::DesktopOptions options;
    options.window.width = 640;
    options.window.height = 360;
    options.seconds = 0.1f;
    options.screenshot = path;
    // The report is filled through this pointer, so it has to outlive the run. The options are set
    // up here because lastFrameOf does not take a report.
    options.report = &report;
    ASSERT_NE(desktop::runInWindow(runtime, options), desktop::kNoWindow) << "no display: run this test under xvfb-run";
    const Png png = readPng(path);
    std::filesystem::remove(path);
    ASSERT_EQ(png.width, 640);
    // Two objects with different meshes in one call show that they were merged.
    EXPECT_EQ(report.stats(desktop::FrameKind::Run).maxDrawCalls, 1);

    // What of each model is drawn about its centre (the background's colour left out), and its
    // mean colour: the faces turned toward the camera are the same ones of both.
    auto shades = [&](float x) {
        // A model at -1.5 lands on column 320 * (1 - 0.2435) = 242 and one at 1.5 on column 397.
        // The windows of 80 columns around them do not overlap.
        const int centre = int(320 * (1 + x / 6.16f));  // the view's half width at the models: 6.16 units
        std::array<long, 3> sum{};
        long count = 0;
        for (int y = 140; y < 220; ++y)
            for (int px = centre - 40; px < centre + 40; ++px) {
                const size_t i = (size_t(y) * 640 + size_t(px)) * 3;
                // A pixel whose three channels together differ by less than 30 from the lower left
                // corner counts as background. No model may reach that corner.
                if (std::abs(png.rgb[i] - png.rgb[0]) + std::abs(png.rgb[i + 1] - png.rgb[1]) +
                        std::abs(png.rgb[i + 2] - png.rgb[2]) < 30)
                    continue;
                for (int c = 0; c < 3; ++c) sum[size_t(c)] += png.rgb[i + size_t(c)];
                ++count;
            }
        // The first entry is the number of pixels and the others are the mean red, green and blue.
        // With no pixels the means are 0, which avoids a division by zero.
        return std::array<long, 4>{count, count ? sum[0] / count : 0, count ? sum[1] / count : 0, count ? sum[2] / count : 0};
    };
    const auto red = shades(-1.5f), blue = shades(1.5f);
    EXPECT_GT(red[0], 3000) << "the red model";
    EXPECT_GT(blue[0], 3000) << "the mirrored blue model";
    EXPECT_GT(red[1], red[3] + 60) << "red from its palette texel";
    EXPECT_GT(blue[3], blue[1] + 60) << "blue from its palette texel";
    // Both texels hold the same three values in a different order, so the channel sums can be
    // compared across colours. A clear difference in the sums would come from the lighting.
    EXPECT_NEAR(double(red[1] + red[2] + red[3]), double(blue[1] + blue[2] + blue[3]), 40)
        << "both lit alike: the mirrored one shows its outer faces";
}

}  // namespace
