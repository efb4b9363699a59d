#pragma once
// The frames of an animated GIF as textures, each with how long it stays on screen.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/engine/render/texture_2d.h"

namespace engine {

struct GifFrame {
    TextureHandle texture;  // RGBA, bottom row first, no mipmaps
    float delay;            // seconds
};

// Every frame of the file, composed as the file asks; empty, with a log line, when it is not a
// GIF that can be read.
std::vector<GifFrame> decodeGif(std::span<const uint8_t> file);

}  // namespace engine
