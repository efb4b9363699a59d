/*
 * Decodes a whole GIF into one stb_image buffer, then copies each frame into a texture of its own.
 * The checks run from cheap to costly: file size, picture size, full decode. The pixel buffer and
 * the delay array belong to this function, so once decoding has succeeded every path must reach
 * the two frees at the end.
 */
#include "platform/engine/render/gif_frames.h"

#include <stb_image.h>

#include <climits>

#include "platform/engine/log.h"

namespace engine {

namespace {
constexpr int kMaxGifSide = 4096;
}

std::vector<GifFrame> decodeGif(std::span<const uint8_t> file) {
    std::vector<GifFrame> frames;
    // stb_image takes the length as an int, so a longer file cannot be passed to it.
    if (file.empty() || file.size() > size_t(INT_MAX)) {
        log("GIF: no data to decode");
        return frames;
    }
    int width = 0, height = 0, count = 0, channels = 0;
    // Refuse oversized pictures before decoding every frame of them.
    if (stbi_info_from_memory(file.data(), int(file.size()), &width, &height, &channels) &&
        (width > kMaxGifSide || height > kMaxGifSide)) {
        log("GIF: refused a ", width, "x", height, " picture");
        return frames;
    }
    int* delays = nullptr;
    stbi_uc* pixels = stbi_load_gif_from_memory(file.data(), int(file.size()), &delays, &width, &height, &count,
                                                &channels, 4);
    // An unreadable header only skips the size check above; a failed decode is reported here.
    if (!pixels) {
        log("GIF: cannot decode (", stbi_failure_reason() ? stbi_failure_reason() : "unknown reason", ")");
        return frames;
    }
    // A 100x50 picture takes 20000 bytes a frame, and frame i starts i times that into the buffer.
    const size_t frameBytes = size_t(width) * size_t(height) * 4;
    frames.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        auto texture = Texture2D::create(width, height, TextureFormat::RGBA32, false);
        // Leaving the loop, not the function, still frees the buffers; frames already made are
        // returned.
        if (texture->width() != width || texture->height() != height) break;  // refused size, logged
        texture->loadTopDownPixels({pixels + frameBytes * size_t(i), frameBytes});
        texture->apply();
        // Delays come in milliseconds: 100 becomes 0.1 s.
        frames.push_back({std::move(texture), delays ? float(delays[i]) / 1000.0f : 0.0f});
    }
    stbi_image_free(pixels);
    stbi_image_free(delays);
    return frames;
}

}  // namespace engine
