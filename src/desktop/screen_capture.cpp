/*
 * Reads the picture and depth back from the GL context current on the calling thread, and turns
 * the picture into a PNG on disk. writeScreenshot takes its pixels from captureFramebuffer, whose
 * null result it treats like an empty PNG: it logs and returns false.
 */
#include "desktop/screen_capture.h"

#include <epoxy/gl.h>

#include <fstream>
#include <vector>

#include "platform/engine/log.h"

namespace desktop {

engine::TextureHandle captureFramebuffer(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    // RGBA is the one format every driver reads back (OpenGL ES and WebGL promise no other);
    // the picture keeps its three channels, packed in place.
    const size_t count = size_t(width) * size_t(height);
    std::vector<uint8_t> pixels(count * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // The back buffer's contents are undefined after a swap, so the capture has to come between
    // drawing and swapping.
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // Front to back is the safe direction: pixel 1 moves from bytes 4..6 to 3..5, which pixel 0 no
    // longer needs.
    for (size_t p = 0; p < count; ++p)
        for (size_t c = 0; c < 3; ++c) pixels[p * 3 + c] = pixels[p * 4 + c];
    pixels.resize(count * 3);
    auto texture = engine::Texture2D::create(width, height, engine::TextureFormat::RGB24, false);
    // GL rows run bottom-up, as the texture's do.
    if (!texture->loadRawTextureData(pixels)) return nullptr;
    texture->apply();
    return texture;
}

float depthAt(int x, int y) {
    float depth = 1;
    glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    return depth;
}

bool writeScreenshot(const std::string& path, int width, int height) {
    auto texture = captureFramebuffer(width, height);
    const std::vector<uint8_t> png = texture ? texture->encodeToPNG() : std::vector<uint8_t>();
    if (png.empty()) {
        engine::log("The screen could not be captured");
        return false;
    }
    // Written under a temporary name, so a failed write leaves an earlier picture at path alone.
    // The inner scope closes the stream before the rename.
    const std::string temp = path + ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
        if (!out) {
            engine::log("The screenshot could not be written to ", path);
            return false;
        }
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        engine::log("The screenshot could not be written to ", path);
        return false;
    }
    return true;
}

}  // namespace desktop
