#pragma once
// FFmpeg's libraries, opened when the first video is rather than with the program: they bring
// a hundred other libraries with them, which every start would otherwise load and link before
// the first frame, and most sessions show no video at all.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace platform {

// The functions the decoder calls, by their own names.
#define UNICORN_FFMPEG_FUNCTIONS(X)                                                                              \
    X(av_find_best_stream) X(av_frame_alloc) X(av_frame_free) X(av_frame_unref) X(av_guess_frame_rate)         \
    X(av_log_set_level) X(av_packet_alloc) X(av_packet_free) X(av_packet_unref) X(av_read_frame)               \
    X(av_seek_frame) X(av_strerror) X(avcodec_alloc_context3) X(avcodec_flush_buffers) X(avcodec_free_context)  \
    X(avcodec_open2) X(avcodec_parameters_to_context) X(avcodec_receive_frame) X(avcodec_send_packet)           \
    X(avformat_close_input) X(avformat_find_stream_info) X(avformat_open_input) X(sws_freeContext)              \
    X(sws_getCachedContext) X(sws_scale)

struct FfmpegLibrary {
#define UNICORN_FFMPEG_POINTER(name) decltype(&::name) name = nullptr;
    UNICORN_FFMPEG_FUNCTIONS(UNICORN_FFMPEG_POINTER)
#undef UNICORN_FFMPEG_POINTER
};

// The libraries, opened on the first call; nullptr (said once in the log) when they cannot be.
const FfmpegLibrary* ffmpeg();

}  // namespace platform
