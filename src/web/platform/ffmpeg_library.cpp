#include "platform/video/ffmpeg_library.h"

namespace platform {

// The browser build links FFmpeg in: the table points straight at it.
const FfmpegLibrary* ffmpeg() {
    static const FfmpegLibrary lib = [] {
        FfmpegLibrary direct;
#define UNICORN_FFMPEG_DIRECT(name) direct.name = &::name;
        UNICORN_FFMPEG_FUNCTIONS(UNICORN_FFMPEG_DIRECT)
#undef UNICORN_FFMPEG_DIRECT
        return direct;
    }();
    return &lib;
}

}  // namespace platform
