/*
 * Turns a video file into tightly packed RGB frames, calling FFmpeg through the function table
 * that ffmpeg() returns. Opening builds a State locally and installs it only when complete, so a
 * failure leaves the decoder closed. Packets go through the codec to the scaler, which draws into
 * padded rows that are then copied to the buffer callers see. Once the stream has ended, frames
 * come again only after a successful rewind or a new open.
 */
#include "platform/video/video_decoder.h"

#include <cstring>
#include <vector>

#include "platform/engine/log.h"
#include "platform/video/ffmpeg_library.h"

namespace platform {

namespace {

std::string errorText(const FfmpegLibrary& av, int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av.av_strerror(code, text, sizeof text);
    return text;
}

// Files larger than this many pixels per frame are not played.
constexpr int64_t kMaxPixels = 4096 * 4096;

}  // namespace

struct VideoDecoder::State {
    explicit State(const FfmpegLibrary& library) : av(library) {}
    const FfmpegLibrary& av;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* scaler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int stream = -1;
    double frameDuration = 1.0 / 30;
    bool draining = false;
    // Every frame comes out at the size the stream opened with: the buffers below are made for
    // it, and a stream that changes resolution half way is scaled back to it.
    int width = 0, height = 0;
    bool resized = false;  // said once in the log
    // swscale may write past the end of a row, so it draws into padded rows that are then
    // packed tight.
    std::vector<uint8_t> scaled;
    int scaledStride = 0;
    std::vector<uint8_t> rgb;

    // Also runs when open() gives up half way: these functions accept null objects, so whatever
    // was not yet created is passed over.
    ~State() {
        av.sws_freeContext(scaler);
        av.av_frame_free(&frame);
        av.av_packet_free(&packet);
        av.avcodec_free_context(&codec);
        av.avformat_close_input(&format);
    }
};

// Defined here, where State is complete, because unique_ptr needs the full type to destroy it.
VideoDecoder::VideoDecoder() = default;
VideoDecoder::~VideoDecoder() = default;

void VideoDecoder::close() { state_.reset(); }
bool VideoDecoder::isOpen() const { return state_ != nullptr; }
int VideoDecoder::width() const { return state_ ? state_->width : 0; }
int VideoDecoder::height() const { return state_ ? state_->height : 0; }
double VideoDecoder::frameDuration() const { return state_ ? state_->frameDuration : 1.0 / 30; }
// The span points into State: the next decoded frame overwrites its bytes, and close() or open()
// leaves it dangling. Between open() and the first nextFrame() it holds zeros.
std::span<const uint8_t> VideoDecoder::rgb() const {
    return state_ ? std::span<const uint8_t>(state_->rgb) : std::span<const uint8_t>();
}

bool VideoDecoder::open(const std::string& path) {
    close();
    const FfmpegLibrary* library = ffmpeg();
    if (!library) return false;
    const FfmpegLibrary& av = *library;
    // Our own log lines say what went wrong; FFmpeg's would only repeat it on stderr.
    av.av_log_set_level(AV_LOG_FATAL);
    auto s = std::make_unique<State>(av);
    int code = av.avformat_open_input(&s->format, path.c_str(), nullptr, nullptr);
    if (code < 0) {
        engine::log("video: cannot open ", path, ": ", errorText(av, code));
        return false;
    }
    if ((code = av.avformat_find_stream_info(s->format, nullptr)) < 0) {
        engine::log("video: cannot read the streams of ", path, ": ", errorText(av, code));
        return false;
    }
    const AVCodec* decoder = nullptr;
    s->stream = av.av_find_best_stream(s->format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (s->stream < 0 || !decoder) {
        engine::log("video: ", path, " has no video stream that can be decoded");
        return false;
    }
    AVStream* stream = s->format->streams[s->stream];
    s->codec = av.avcodec_alloc_context3(decoder);
    if (!s->codec || av.avcodec_parameters_to_context(s->codec, stream->codecpar) < 0 ||
        (code = av.avcodec_open2(s->codec, decoder, nullptr)) < 0) {
        engine::log("video: cannot start the decoder for ", path);
        return false;
    }
    const int w = s->codec->width, h = s->codec->height;
    // Widening to 64 bits first keeps the product from overflowing int. 8192x2048 is exactly the
    // limit of 16,777,216 pixels and passes; 7680x4320 does not.
    if (w <= 0 || h <= 0 || int64_t(w) * h > kMaxPixels) {
        engine::log("video: ", path, " has an unusable frame size ", w, "x", h);
        return false;
    }
    const AVRational rate = av.av_guess_frame_rate(s->format, stream, nullptr);
    // The duration is the inverse of the rate: 30000/1001 frames per second gives about 0.0334
    // seconds. An unknown rate keeps the default.
    if (rate.num > 0 && rate.den > 0) s->frameDuration = av_q2d(av_inv_q(rate));
    s->packet = av.av_packet_alloc();
    s->frame = av.av_frame_alloc();
    s->width = w;
    s->height = h;
    s->rgb.assign(size_t(w) * h * 3, 0);
    // Rounds the row up to a multiple of 64 bytes: a width of 854 needs 2562 bytes and gets 2624.
    // The spare row and 64 bytes below leave room for writes past the last row.
    s->scaledStride = (w * 3 + 63) & ~63;
    s->scaled.assign(size_t(s->scaledStride) * (h + 1) + 64, 0);
    if (!s->packet || !s->frame) return false;
    state_ = std::move(s);
    return true;
}

bool VideoDecoder::nextFrame() {
    if (!state_) return false;
    State& s = *state_;
    const FfmpegLibrary& av = s.av;
    // The codec is asked for a frame before it is fed, since a packet may yield no frame yet or
    // several. EAGAIN means it wants more input, so one packet is read and the codec is asked
    // again.
    for (;;) {
        const int got = av.avcodec_receive_frame(s.codec, s.frame);
        if (got == 0) break;
        if (got == AVERROR_EOF) return false;
        if (got != AVERROR(EAGAIN)) {
            engine::log("video: decoding failed: ", errorText(av, got));
            return false;
        }
        if (s.draining) return false;
        const int read = av.av_read_frame(s.format, s.packet);
        // End of file and a read error are handled alike: the null packet makes the codec release
        // the frames it still holds, and the loop goes on to collect them.
        if (read < 0) {
            s.draining = true;
            av.avcodec_send_packet(s.codec, nullptr);
            continue;
        }
        if (s.packet->stream_index == s.stream) {
            const int sent = av.avcodec_send_packet(s.codec, s.packet);
            if (sent < 0 && sent != AVERROR(EAGAIN)) engine::log("video: a damaged packet was skipped: ", errorText(av, sent));
        }
        // Releases packets of other streams, such as sound, as well; each one read holds a
        // reference to its data.
        av.av_packet_unref(s.packet);
    }
    AVFrame& f = *s.frame;
    if (f.width <= 0 || f.height <= 0 || int64_t(f.width) * f.height > kMaxPixels) {
        av.av_frame_unref(&f);
        engine::log("video: a frame has an unusable size ", f.width, "x", f.height, "; playback stops");
        return false;
    }
    if ((f.width != s.width || f.height != s.height) && !s.resized) {
        engine::log("video: the stream changed from ", s.width, "x", s.height, " to ", f.width, "x", f.height,
                    "; its frames are scaled to the first size");
        s.resized = true;
    }
    // Reuses the scaler while sizes and pixel format stay the same and otherwise replaces it, so
    // the old pointer must not be kept.
    s.scaler = av.sws_getCachedContext(s.scaler, f.width, f.height, AVPixelFormat(f.format), s.width, s.height,
                                    AV_PIX_FMT_RGB24, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!s.scaler) {
        av.av_frame_unref(&f);
        engine::log("video: frames of this pixel format cannot be converted");
        return false;
    }
    uint8_t* planes[4] = {s.scaled.data(), nullptr, nullptr, nullptr};
    int strides[4] = {s.scaledStride, 0, 0, 0};
    av.sws_scale(s.scaler, f.data, f.linesize, 0, f.height, planes, strides);
    const size_t row = size_t(s.width) * 3;
    // Drops the padding: at width 854, row 2 is read from offset 5248 and written at 5124.
    for (int y = 0; y < s.height; ++y)
        std::memcpy(s.rgb.data() + row * size_t(y), s.scaled.data() + size_t(s.scaledStride) * size_t(y), row);
    av.av_frame_unref(&f);
    return true;
}

bool VideoDecoder::rewind() {
    if (!state_) return false;
    State& s = *state_;
    const FfmpegLibrary& av = s.av;
    if (av.av_seek_frame(s.format, s.stream, 0, AVSEEK_FLAG_BACKWARD) < 0) {
        engine::log("video: cannot go back to the start");
        return false;
    }
    // A drained codec accepts no packets until it is flushed. rgb() keeps the old picture until
    // nextFrame() succeeds.
    av.avcodec_flush_buffers(s.codec);
    s.draining = false;
    return true;
}

}  // namespace platform
