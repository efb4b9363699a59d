// A downloaded promotion video, decoded as the promotion panel plays it: open, frames to the end
// (or a limit), back to the start and one frame again. Every frame must come out at the size the
// stream opened with.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz_support.h"
#include "platform/video/video_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::writeScratch("video.mp4", std::string_view(reinterpret_cast<const char*>(data), size));
    platform::VideoDecoder decoder;
    if (!decoder.open(path)) return 0;
    const size_t frameBytes = size_t(decoder.width()) * size_t(decoder.height()) * 3;
    for (int i = 0; i < 60 && decoder.nextFrame(); ++i)
        if (decoder.rgb().size() != frameBytes) std::abort();
    if (decoder.rewind() && decoder.nextFrame() && decoder.rgb().size() != frameBytes) std::abort();
    return 0;
}
