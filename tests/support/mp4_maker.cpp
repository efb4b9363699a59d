/*
 * Produces small test videos with FFmpeg's libraries. A painter fills an RGB buffer for each
 * frame, toYuv420() converts it, the MPEG-4 encoder compresses it, and drain() hands the packets
 * to the container writer. The functions that return bytes encode to a scratch file, read it back
 * and delete it; they return an empty string when encoding fails.
 */
#include "mp4_maker.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace {

// Empties the encoder after each frame sent. EAGAIN means it wants more input and EOF that it is
// fully flushed, so both count as success. The interleaved write takes over the packet's data and
// leaves it blank, so one packet serves the whole loop.
bool drain(AVCodecContext* codec, AVFormatContext* format, AVStream* stream, AVPacket* packet) {
    for (;;) {
        const int got = avcodec_receive_packet(codec, packet);
        if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return true;
        if (got < 0) return false;
        // The encoder counts in frames, but the container may choose finer units when the header
        // is written: at 10 fps and units of 1/10240 s, frame 3 becomes 3072.
        av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
        packet->stream_index = stream->index;
        if (av_interleaved_write_frame(format, packet) < 0) return false;
    }
}

uint8_t clampByte(int v) { return uint8_t(std::clamp(v, 0, 255)); }

// RGB rows into the frame's planes (BT.601, limited range; chroma averaged over 2×2 blocks).
void toYuv420(const std::vector<uint8_t>& rgb, int width, int height, AVFrame* frame) {
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
            // Adding 128 rounds the division by 256. White gives 16 + 56228 / 256 = 235 and black
            // 16, the ends of the limited range. Rows step by linesize, which may be wider than
            // the picture.
            frame->data[0][y * frame->linesize[0] + x] = clampByte(16 + (66 * p[0] + 129 * p[1] + 25 * p[2] + 128) / 256);
        }
    for (int y = 0; y < height / 2; ++y)
        for (int x = 0; x < width / 2; ++x) {
            int r = 0, g = 0, b = 0;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    const uint8_t* p = &rgb[(size_t(2 * y + dy) * size_t(width) + size_t(2 * x + dx)) * 3];
                    r += p[0], g += p[1], b += p[2];
                }
            r /= 4, g /= 4, b /= 4;
            // The weights sum to 0, so any grey gives the neutral 128; pure blue gives 128 + 28688
            // / 256 = 240.
            frame->data[1][y * frame->linesize[1] + x] = clampByte(128 + (-38 * r - 74 * g + 112 * b + 128) / 256);
            frame->data[2][y * frame->linesize[2] + x] = clampByte(128 + (112 * r - 94 * g - 18 * b + 128) / 256);
        }
}

std::string readAndRemove(const std::string& path) {
    std::string bytes;
    {
        // The inner block closes the file before it is removed. A file that cannot be opened
        // yields an empty string.
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::remove(path.c_str());
    return bytes;
}

// Encodes into the container `formatName` ("mp4", or "m4v" for a bare stream).
bool encode(const char* formatName, const std::string& path, int width, int height, int frames, int fps,
            const FramePainter& paint) {
    const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (!encoder) return false;
    AVFormatContext* format = nullptr;
    if (avformat_alloc_output_context2(&format, nullptr, formatName, path.c_str()) < 0) return false;
    AVStream* stream = avformat_new_stream(format, nullptr);
    AVCodecContext* codec = avcodec_alloc_context3(encoder);
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    // From here a failure only clears ok, so that every path reaches the cleanup at the end; the
    // free calls there accept null pointers.
    bool ok = stream && codec && frame && packet;
    if (ok) {
        codec->width = width;
        codec->height = height;
        codec->pix_fmt = AV_PIX_FMT_YUV420P;
        codec->time_base = AVRational{1, fps};
        codec->framerate = AVRational{fps, 1};
        // Makes every frame a keyframe, so decoding can start at any of them.
        codec->gop_size = 1;
        // Must be set before the encoder opens. Such containers keep the codec header themselves;
        // otherwise it stays in the stream, which ResizingVideoBytes() needs.
        if (format->oformat->flags & AVFMT_GLOBALHEADER) codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        ok = avcodec_open2(codec, encoder, nullptr) >= 0 && avcodec_parameters_from_context(stream->codecpar, codec) >= 0;
        stream->time_base = codec->time_base;
    }
    ok = ok && avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0 && avformat_write_header(format, nullptr) >= 0;
    if (ok) {
        frame->format = codec->pix_fmt;
        frame->width = width;
        frame->height = height;
        ok = av_frame_get_buffer(frame, 0) >= 0;
    }
    std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3);
    for (int i = 0; ok && i < frames; ++i) {
        // The encoder may still hold the previous frame's buffer; this gives the frame a copy of
        // its own in that case, so painting cannot alter it.
        ok = av_frame_make_writable(frame) >= 0;
        if (!ok) break;
        paint(i, width, height, rgb.data());
        toYuv420(rgb, width, height, frame);
        // Counted in units of 1 / fps: frame 5 at 10 fps is shown at 0.5 s.
        frame->pts = i;
        ok = avcodec_send_frame(codec, frame) >= 0 && drain(codec, format, stream, packet);
    }
    // A null frame tells the encoder that no more input comes, so that drain() also gets the
    // packets it held back.
    ok = ok && avcodec_send_frame(codec, nullptr) >= 0 && drain(codec, format, stream, packet);
    // Completes the container; an mp4 gets its index here and cannot be played without it.
    ok = ok && av_write_trailer(format) >= 0;
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&codec);
    // Freeing the format context does not close the file. The pointer is null if opening failed.
    if (format->pb) avio_closep(&format->pb);
    avformat_free_context(format);
    return ok;
}

}  // namespace

bool MakeMp4(const std::string& path, int width, int height, int frames, int fps, const FramePainter& paint) {
    return encode("mp4", path, width, height, frames, fps, paint);
}

bool MakeTinyMp4(const std::string& path, int width, int height, int frames, int fps) {
    return MakeMp4(path, width, height, frames, fps, [frames](int i, int w, int h, uint8_t* rgb) {
        // Luma 16 + 200 i / (frames - 1) in the encoder's limited range: black to near white.
        const int luma = 16 + (200 * i) / (frames > 1 ? frames - 1 : 1);
        // Undoes the encoder's scaling, with 109 to round: the last of several frames has luma
        // 216, so level (51000 + 109) / 219 = 233, which toYuv420() turns back into 216.
        const uint8_t level = clampByte(((luma - 16) * 255 + 109) / 219);
        std::fill(rgb, rgb + size_t(w) * size_t(h) * 3, level);
    });
}

std::string TinyMp4Bytes(const std::string& scratchPath, int width, int height, int frames) {
    if (!MakeTinyMp4(scratchPath, width, height, frames)) return {};
    return readAndRemove(scratchPath);
}

std::string Mp4Bytes(const std::string& scratchPath, int width, int height, int frames, int fps,
                     const FramePainter& paint) {
    if (!MakeMp4(scratchPath, width, height, frames, fps, paint)) return {};
    return readAndRemove(scratchPath);
}

std::string ResizingVideoBytes(const std::string& scratchPath, int width, int height, int laterWidth, int laterHeight,
                               int frames) {
    // Two bare MPEG-4 streams back to back: the second one's header switches the size.
    auto grey = [](int, int w, int h, uint8_t* rgb) { std::fill(rgb, rgb + size_t(w) * size_t(h) * 3, uint8_t(128)); };
    std::string bytes;
    // Both parts use the same scratch path, which works because readAndRemove() clears it after
    // each.
    for (auto [w, h] : {std::pair{width, height}, std::pair{laterWidth, laterHeight}}) {
        if (!encode("m4v", scratchPath, w, h, frames, 10, grey)) return {};
        const std::string part = readAndRemove(scratchPath);
        // A missing part discards the whole result, as one stream alone would show no change of
        // size.
        if (part.empty()) return {};
        bytes += part;
    }
    return bytes;
}
