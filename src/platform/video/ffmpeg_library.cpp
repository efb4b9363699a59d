#include "platform/video/ffmpeg_library.h"

#include <dlfcn.h>

#include <string>

#include "platform/engine/log.h"

namespace platform {
namespace {

// The versions the program was built against: another major version has another interface.
std::string soname(const char* library, int major) { return "lib" + std::string(library) + ".so." + std::to_string(major); }

bool open(FfmpegLibrary& lib) {
    // libavformat brings libavcodec and libavutil; a symbol is looked for in a library and in
    // what it brings.
    void* const handles[] = {
        dlopen(soname("avformat", LIBAVFORMAT_VERSION_MAJOR).c_str(), RTLD_NOW | RTLD_LOCAL),
        dlopen(soname("swscale", LIBSWSCALE_VERSION_MAJOR).c_str(), RTLD_NOW | RTLD_LOCAL),
    };
    for (void* h : handles)
        if (!h) {
            engine::log("video: FFmpeg cannot be loaded: ", dlerror());
            return false;
        }
    auto find = [&](const char* name) -> void* {
        for (void* h : handles)
            if (void* f = dlsym(h, name)) return f;
        engine::log("video: FFmpeg has no ", name);
        return nullptr;
    };
    bool complete = true;
#define UNICORN_FFMPEG_FIND(name)                                       \
    lib.name = reinterpret_cast<decltype(lib.name)>(find(#name)); \
    complete = complete && lib.name;
    UNICORN_FFMPEG_FUNCTIONS(UNICORN_FFMPEG_FIND)
#undef UNICORN_FFMPEG_FIND
    return complete;
}

}  // namespace

const FfmpegLibrary* ffmpeg() {
    static FfmpegLibrary lib;
    static const bool opened = open(lib);
    return opened ? &lib : nullptr;
}

}  // namespace platform
