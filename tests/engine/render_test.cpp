/*
 * Checks texture storage and image decoding, GIF frames, sprite rectangles, shared materials, mesh
 * validation and camera projection. Tests that need components build a local Runtime and create
 * their objects in it, so no scene state passes from one test to the next. Refused input shows up
 * as a false, null or empty result; where the message matters too, a LogCapture is made before the
 * failing calls and searched afterwards. Pixel (0, 0) is the bottom left, which the PNG and
 * top-down tests rely on.
 */
#include <gtest/gtest.h>

#include "platform/engine/log.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/render/gif_frames.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/mesh_renderer.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/render/texture_2d.h"
#include "platform/engine/runtime.h"

using namespace engine;

namespace {

TEST(Texture, PixelsRoundTripInBothFormats) {
    for (TextureFormat format : {TextureFormat::RGBA32, TextureFormat::RGB24}) {
        auto texture = Texture2D::create(3, 2, format, false);
        std::vector<Color> pixels;
        for (int i = 0; i < 6; ++i) pixels.push_back(Color(i / 5.0f, 1 - i / 5.0f, 0.5f, 0.2f));
        ASSERT_TRUE(texture->setPixels(pixels));
        // RGB24 has no room for alpha, so what was written as 0.2 must read back as fully opaque.
        const float alpha = format == TextureFormat::RGB24 ? 1 : 0.2f;
        const auto back = texture->getPixels();
        for (size_t i = 0; i < back.size(); ++i)
            EXPECT_TRUE(approximately(back[i], pixels[i].withAlpha(alpha), 0.005f)) << i;
        // Six pixels give 24 bytes in RGBA32 and 18 in RGB24: tightly packed rows with no padding.
        EXPECT_EQ(texture->rawTextureData().size(), size_t(6 * texture->channels()));
        EXPECT_FALSE(texture->mipmaps());
    }
}

TEST(Texture, WrongSizedInputIsRefusedAndLeavesThePixels) {
    auto texture = Texture2D::create(2, 2, TextureFormat::RGB24);
    texture->fill(Color::red());
    LogCapture capture;
    // Four pixels are needed here and three are offered; in raw form RGB24 needs 2 x 2 x 3 = 12
    // bytes, not 5.
    EXPECT_FALSE(texture->setPixels(std::vector<Color>(3, Color::blue())));
    const std::vector<uint8_t> bytes(5, 0);
    EXPECT_FALSE(texture->loadRawTextureData(bytes));
    EXPECT_FALSE(texture->loadTopDownPixels(bytes));
    EXPECT_FALSE(texture->reinitialize(0, 4, TextureFormat::RGB24, false));
    const std::vector<uint8_t> garbage = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_FALSE(texture->loadImage(garbage));
    EXPECT_EQ(texture->width(), 2);
    EXPECT_EQ(texture->getPixel(1, 1), Color::red());
    EXPECT_TRUE(capture.contains("cannot decode image"));
}

TEST(Texture, PngEncodingRoundTripsWithTheBottomRowFirst) {
    auto texture = Texture2D::create(4, 3, TextureFormat::RGBA32);
    texture->fill(Color::white().withAlpha(0.5f));
    texture->setPixel(0, 0, Color::red());    // bottom left
    texture->setPixel(3, 2, Color::green());  // top right
    const std::vector<uint8_t> png = texture->encodeToPNG();
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    auto decoded = Texture2D::create(1, 1);
    ASSERT_TRUE(decoded->loadImage(png));
    EXPECT_EQ(decoded->width(), 4);
    EXPECT_EQ(decoded->height(), 3);
    EXPECT_EQ(decoded->format(), TextureFormat::RGBA32);
    EXPECT_EQ(decoded->getPixel(0, 0), Color::red());
    EXPECT_EQ(decoded->getPixel(3, 2), Color::green());
    // An alpha of 0.5 falls between two 8-bit levels, 127/255 and 128/255, so this pixel is
    // compared with a tolerance where the pure colours can be exact.
    EXPECT_TRUE(approximately(decoded->getPixel(1, 1), Color::white().withAlpha(0.5f), 0.005f));
}

TEST(Texture, TopDownRowsAreStoredBottomRowFirst) {
    auto texture = Texture2D::create(1, 2, TextureFormat::RGB24);
    // Each row is one RGB pixel. The first three bytes are the top row and so land at y = 1, the
    // last three at y = 0.
    const std::vector<uint8_t> rows = {255, 0, 0, 0, 0, 255};  // top red, bottom blue
    ASSERT_TRUE(texture->loadTopDownPixels(rows));
    EXPECT_EQ(texture->getPixel(0, 0), Color::blue());
    EXPECT_EQ(texture->getPixel(0, 1), Color::red());
}

// A 1x1 GIF of two frames on a white and black palette: white for 0.1 s, then black for 0.25 s.
std::vector<uint8_t> twoFrameGif() {
    std::vector<uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 255, 255, 255, 0, 0, 0};
    // The delay counts hundredths of a second: 10 is read back as 0.1 s and 25 as 0.25 s. The
    // control block has to come before the image it applies to.
    auto frame = [&](uint8_t delay, uint8_t pixelData) {
        const uint8_t control[] = {0x21, 0xF9, 4, 0, delay, 0, 0, 0};
        const uint8_t image[] = {0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, pixelData, 1, 0};
        gif.insert(gif.end(), std::begin(control), std::end(control));
        gif.insert(gif.end(), std::begin(image), std::end(image));
    };
    frame(10, 0x44);
    frame(25, 0x4C);
    gif.push_back(';');
    return gif;
}

TEST(Gif, EveryFrameBecomesATextureWithItsDelay) {
    const auto frames = decodeGif(twoFrameGif());
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].texture->width(), 1);
    EXPECT_EQ(frames[0].texture->getPixel(0, 0), Color::white());
    EXPECT_EQ(frames[1].texture->getPixel(0, 0), Color::black());
    EXPECT_FLOAT_EQ(frames[0].delay, 0.1f);
    EXPECT_FLOAT_EQ(frames[1].delay, 0.25f);
    EXPECT_FALSE(frames[1].texture->mipmaps());
}

TEST(Gif, AFileThatIsNotAGifGivesNoFrames) {
    LogCapture capture;
    const std::vector<uint8_t> png = Texture2D::create(2, 2)->encodeToPNG();
    EXPECT_TRUE(decodeGif(png).empty());
    auto cut = twoFrameGif();
    // Twelve bytes keep the signature but break off inside the header, before any frame.
    cut.resize(12);
    EXPECT_TRUE(decodeGif(cut).empty());
    EXPECT_TRUE(decodeGif({}).empty());
    EXPECT_TRUE(capture.contains("GIF: "));
}

TEST(SpriteMaking, RectanglesStayInsideTheTexture) {
    auto texture = Texture2D::create(64, 32);
    // At 40 pixels per unit, 64 x 32 pixels measure 1.6 x 0.8 world units; the pivot defaults to
    // the middle.
    auto whole = Sprite::fromTexture(texture, 40);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->rect(), Rect(0, 0, 64, 32));
    EXPECT_EQ(whole->pivot(), vec2(0.5f));
    EXPECT_EQ(whole->worldSize(), vec2(1.6f, 0.8f));
    LogCapture capture;
    // The wanted rectangle spans x 48 to 80 and y -8 to 8. Cut to the 64 x 32 texture it keeps x
    // 48 to 64 and y 0 to 8, which is 16 x 8.
    auto clamped = Sprite::create(texture, {48, -8, 32, 16}, vec2(0));
    ASSERT_TRUE(clamped);
    EXPECT_EQ(clamped->rect(), Rect(48, 0, 16, 8));
    EXPECT_FALSE(Sprite::create(nullptr, {0, 0, 1, 1}));
    EXPECT_FALSE(Sprite::create(texture, {0, 0, 1, 1}, vec2(0.5f), 0));
    EXPECT_TRUE(capture.contains("clamped"));
}

TEST(MaterialSharing, EveryRendererSeesAChangeToItsMaterial) {
    Runtime runtime;
    auto lights = Material::create("Lights");
    GameObject& a = runtime.createObject("A");
    a.addComponent<MeshRenderer>(PrimitiveShape::Sphere, lights);
    // The copy holds the same Material, not a duplicate, so the colour set afterwards through
    // lights reaches it.
    GameObject& b = runtime.instantiate(a);
    lights->setColor(Color::white().withAlpha(0.3f));
    EXPECT_FLOAT_EQ(b.getComponent<MeshRenderer>()->material->color().a, 0.3f);
    EXPECT_EQ(b.getComponent<MeshRenderer>()->shape, PrimitiveShape::Sphere);

    auto sky = Material::create("Sky", "Skybox");
    // A float that was not set reads as 0, so hasFloat is the way to tell that it is missing.
    EXPECT_FALSE(sky->hasFloat("_Rotation"));
    EXPECT_FLOAT_EQ(sky->getFloat("_Rotation"), 0);
    const uint64_t before = sky->version();
    sky->setFloat("_Rotation", 12.5f);
    sky->setFloat("_Rotation", 13);
    EXPECT_FLOAT_EQ(sky->getFloat("_Rotation"), 13);
    EXPECT_GT(sky->version(), before);
    auto copy = sky->clone();
    copy->setFloat("_Rotation", 1);
    EXPECT_FLOAT_EQ(sky->getFloat("_Rotation"), 13);
}

TEST(MeshRendering, VisibleOnlyWhenEnabledActiveAndDressed) {
    Runtime runtime;
    GameObject& object = runtime.createObject("Rock");
    auto& renderer = object.addComponent<MeshRenderer>();
    EXPECT_FALSE(renderer.visible());
    renderer.material = Material::create();
    EXPECT_TRUE(renderer.visible());
    renderer.setEnabled(false);
    EXPECT_FALSE(renderer.visible());
    renderer.setEnabled(true);
    object.setActive(false);
    EXPECT_FALSE(renderer.visible());
}

TEST(MeshData, ValidationFindsInconsistentArrays) {
    Mesh mesh;
    mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh.triangles = {0, 1, 2};
    EXPECT_TRUE(mesh.validate());
    LogCapture capture;
    // Three vertices allow indices 0 to 2, so 3 points past the end.
    mesh.triangles = {0, 1, 3};
    EXPECT_FALSE(mesh.validate());
    mesh.triangles = {0, 1};
    EXPECT_FALSE(mesh.validate());
    // Good triangles are put back so that the single uv for three vertices is the one fault left.
    mesh.triangles = {0, 1, 2};
    mesh.uv = {{0, 0}};
    EXPECT_FALSE(mesh.validate());
    vec3 lo, hi;
    // Bounds depend on the vertices alone and still work on a mesh that failed validation.
    mesh.bounds(lo, hi);
    EXPECT_EQ(lo, vec3(0));
    EXPECT_EQ(hi, vec3(1, 1, 0));
}

TEST(CameraLookup, TheMainCameraIsTheEnabledOneTaggedSo) {
    Runtime runtime;
    GameObject& other = runtime.createObject("Minimap");
    other.addComponent<Camera>();
    EXPECT_EQ(Camera::main(runtime), nullptr);
    GameObject& object = runtime.createObject("PlayerCam");
    object.setTag("MainCamera");
    auto& camera = object.addComponent<Camera>();
    EXPECT_EQ(Camera::main(runtime), &camera);
    // With the tagged camera off the result is null; the untagged one does not step in.
    camera.setEnabled(false);
    EXPECT_EQ(Camera::main(runtime), nullptr);
}

TEST(CameraProjection, ScreenPointsAndWorldPointsConvertBothWays) {
    Runtime runtime;
    GameObject& object = runtime.createObject("PlayerCam");
    object.transform().setPosition({1, 3, -5});
    object.transform().setEulerAngles({20, -6, 0});
    auto& camera = object.addComponent<Camera>();
    const vec2 screen(1280, 720);
    // A point on the view axis lands in the middle of the screen whatever the rotation: 1280 / 2 =
    // 640 and 720 / 2 = 360. Its z is the distance along that axis, here 10.
    const vec3 ahead = object.transform().position() + object.transform().forward() * 10.0f;
    const vec3 centre = camera.worldToScreenPoint(ahead, screen);
    EXPECT_NEAR(centre.x, 640, 1e-2f);
    EXPECT_NEAR(centre.y, 360, 1e-2f);
    EXPECT_NEAR(centre.z, 10, 1e-3f);
    const vec3 world(2, 1, 6);
    // The z kept from the first conversion is what lets the second find the one point on the
    // pixel's ray.
    const vec3 back = camera.screenToWorldPoint(camera.worldToScreenPoint(world, screen), screen);
    EXPECT_NEAR(glm::distance(back, world), 0, 1e-3f);
    const vec3 above = camera.worldToScreenPoint(ahead + object.transform().up(), screen);
    EXPECT_GT(above.y, 360);
}

}  // namespace
