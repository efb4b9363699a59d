// A downloaded promotion picture, decoded as the panels decode it: PNG (or any format the texture
// loader takes) into a texture, and GIF into its frames.

#include <cstdint>
#include <cstdlib>
#include <span>

#include "fuzz_support.h"
#include "platform/engine/render/gif_frames.h"
#include "platform/engine/render/texture_2d.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::scratchFolder();
    const std::span<const uint8_t> bytes(data, size);
    auto texture = engine::Texture2D::create(2, 2);
    if (texture->loadImage(bytes) && (texture->width() <= 0 || texture->height() <= 0)) std::abort();
    for (const auto& frame : engine::decodeGif(bytes))
        (void)frame;
    return 0;
}
