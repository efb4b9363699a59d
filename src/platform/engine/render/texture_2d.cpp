/*
 * Keeps a texture's pixels in one byte buffer and moves colours, raw bytes and image files in and
 * out of it. The reinitialize step sets size, format and buffer together, so the buffer holds
 * width × height × channels bytes, and the bulk loaders test their input against that. Decoding an
 * image runs through reinitialize and then loadTopDownPixels, which turns the rows over. None of
 * these methods changes version(), so apply() has to follow the edits.
 */
#include "platform/engine/render/texture_2d.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstring>

#include "platform/engine/log.h"

namespace engine {

namespace {

constexpr int kMaxSide = 16384;

// Adding 0.5 before the cast rounds to the nearest byte: 0.5 becomes 127.5 + 0.5 = 128.
uint8_t toByte(float channel) { return uint8_t(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f); }

bool validSize(int width, int height) { return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide; }

}  // namespace

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipmaps) : format_(format), mipmaps_(mipmaps) {
    // A refused size falls back to 1x1, so the buffer is never empty and the clamps in offset()
    // have a valid range.
    if (!reinitialize(width, height, format, mipmaps)) reinitialize(1, 1, format, mipmaps);
}

std::shared_ptr<Texture2D> Texture2D::create(int width, int height, TextureFormat format, bool mipmaps) {
    return std::make_shared<Texture2D>(width, height, format, mipmaps);
}

bool Texture2D::reinitialize(int width, int height, TextureFormat format, bool mipmaps) {
    if (!validSize(width, height)) {
        log("Texture2D: refused size ", width, "x", height);
        return false;
    }
    width_ = width;
    height_ = height;
    format_ = format;
    mipmaps_ = mipmaps;
    // The byte count reads channels(), so format_ must already hold the new format here.
    pixels_.assign(size_t(width) * size_t(height) * size_t(channels()), 0);
    return true;
}

size_t Texture2D::offset(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    // Index of the pixel's first byte: in an RGB texture 4 wide, (1, 2) gives (2 × 4 + 1) × 3 =
    // 27.
    return (size_t(y) * size_t(width_) + size_t(x)) * size_t(channels());
}

Color Texture2D::getPixel(int x, int y) const {
    const uint8_t* p = &pixels_[offset(x, y)];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, channels() == 4 ? p[3] / 255.0f : 1.0f};
}

void Texture2D::setPixel(int x, int y, Color color) {
    // Writes outside are dropped, whereas getPixel reads the nearest edge pixel; without this test
    // offset() would send them to the border.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &pixels_[offset(x, y)];
    p[0] = toByte(color.r);
    p[1] = toByte(color.g);
    p[2] = toByte(color.b);
    if (channels() == 4) p[3] = toByte(color.a);
}

std::vector<Color> Texture2D::getPixels() const {
    std::vector<Color> out;
    out.reserve(size_t(width_) * size_t(height_));
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) out.push_back(getPixel(x, y));
    return out;
}

bool Texture2D::setPixels(std::span<const Color> pixels) {
    if (pixels.size() != size_t(width_) * size_t(height_)) {
        log("Texture2D: setPixels needs ", size_t(width_) * size_t(height_), " colours, got ", pixels.size());
        return false;
    }
    size_t i = 0;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) setPixel(x, y, pixels[i++]);
    return true;
}

void Texture2D::fill(Color color) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) setPixel(x, y, color);
}

bool Texture2D::loadRawTextureData(std::span<const uint8_t> bytes) {
    if (bytes.size() != pixels_.size()) {
        log("Texture2D: raw data of ", bytes.size(), " bytes does not fit ", width_, "x", height_, "x", channels());
        return false;
    }
    std::memcpy(pixels_.data(), bytes.data(), bytes.size());
    return true;
}

bool Texture2D::loadTopDownPixels(std::span<const uint8_t> bytes) {
    if (bytes.size() != pixels_.size()) {
        log("Texture2D: pixel rows of ", bytes.size(), " bytes do not fit ", width_, "x", height_, "x", channels());
        return false;
    }
    const size_t row = size_t(width_) * size_t(channels());
    // Row 0 here is the bottom one, so it takes the last source row: with height 3, rows 0, 1, 2
    // come from 2, 1, 0.
    for (int y = 0; y < height_; ++y)
        std::memcpy(&pixels_[size_t(y) * row], &bytes[size_t(height_ - 1 - y) * row], row);
    return true;
}

bool Texture2D::loadImage(std::span<const uint8_t> encoded) {
    if (encoded.empty() || encoded.size() > size_t(INT32_MAX)) {
        log("Texture2D: no image data to decode");
        return false;
    }
    int w = 0, h = 0, n = 0;
    // Reads only the image header, so an oversized picture is turned down before its pixels are
    // decoded.
    if (!stbi_info_from_memory(encoded.data(), int(encoded.size()), &w, &h, &n) || !validSize(w, h)) {
        log("Texture2D: cannot decode image (", stbi_failure_reason() ? stbi_failure_reason() : "bad size", ")");
        return false;
    }
    // stb_image reports 2 channels for grey with alpha and 4 for RGBA; grey without alpha is
    // widened to RGB.
    const bool alpha = n == 2 || n == 4;
    const int want = alpha ? 4 : 3;
    stbi_uc* decoded = stbi_load_from_memory(encoded.data(), int(encoded.size()), &w, &h, &n, want);
    if (!decoded) {
        log("Texture2D: cannot decode image (", stbi_failure_reason(), ")");
        return false;
    }
    // Must come before the copy, which compares the byte count with the new size. It waits until
    // decoding has succeeded, so a bad file leaves the old pixels in place.
    reinitialize(w, h, alpha ? TextureFormat::RGBA32 : TextureFormat::RGB24, mipmaps_);
    loadTopDownPixels({decoded, size_t(w) * size_t(h) * size_t(want)});
    stbi_image_free(decoded);
    return true;
}

std::vector<uint8_t> Texture2D::encodeToPNG() const {
    std::vector<uint8_t> out;
    const int stride = width_ * channels();
    // Written from the top row down, as image files are.
    const uint8_t* top = &pixels_[size_t(height_ - 1) * size_t(stride)];
    // The negative stride makes the writer step from the top row back towards the start of the
    // buffer, so no flipped copy is needed.
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* bytes = static_cast<uint8_t*>(data);
            static_cast<std::vector<uint8_t>*>(context)->insert(static_cast<std::vector<uint8_t>*>(context)->end(),
                                                                bytes, bytes + size);
        },
        &out, width_, height_, channels(), top, -stride);
    if (out.empty()) log("Texture2D: PNG encoding failed");
    return out;
}

}  // namespace engine
