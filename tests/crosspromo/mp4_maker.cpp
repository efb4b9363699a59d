/*
 * Encodes a short grey video with FFmpeg and muxes it into an MP4 file, or hands back the file's
 * bytes. Frames go to the encoder one by one, and drain moves whatever packets are ready into the
 * container after each of them. A single ok flag carries failure through the steps, so later work
 * is skipped and cleanup happens in one place.
 */
#include "mp4_maker.h"

#include <cstdio>
#include <fstream>
#include <iterator>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace {

// EAGAIN means the encoder wants another frame and EOF that it has been flushed; both end the
// drain successfully. The muxer takes over each packet's data, so the same packet can be used
// again without an unref.
bool drain(AVCodecContext* codec, AVFormatContext* format, AVStream* stream, AVPacket* packet) {
    for (;;) {
        const int got = avcodec_receive_packet(codec, packet);
        if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return true;
        if (got < 0) return false;
        // Writing the header may change the stream's time base. If it became 1/10240 at 10 fps,
        // frame 3 would go from timestamp 3 to 3072.
        av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
        packet->stream_index = stream->index;
        if (av_interleaved_write_frame(format, packet) < 0) return false;
    }
}

}  // namespace

bool MakeTinyMp4(const std::string& path, int width, int height, int frames, int fps) {
    const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (!encoder) return false;
    AVFormatContext* format = nullptr;
    if (avformat_alloc_output_context2(&format, nullptr, "mp4", path.c_str()) < 0) return false;
    AVStream* stream = avformat_new_stream(format, nullptr);
    AVCodecContext* codec = avcodec_alloc_context3(encoder);
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    bool ok = stream && codec && frame && packet;
    if (ok) {
        codec->width = width;
        codec->height = height;
        codec->pix_fmt = AV_PIX_FMT_YUV420P;
        codec->time_base = AVRational{1, fps};
        codec->framerate = AVRational{fps, 1};
        // Every frame is a key frame and decodes without the ones before it.
        codec->gop_size = 1;
        // MP4 keeps the codec headers in the container and not in the packets. The flag has to be
        // set before the encoder is opened, and the parameters copied afterwards so that they
        // include those headers.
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
    for (int i = 0; ok && i < frames; ++i) {
        // The encoder may still hold the previous picture; this gives the frame a buffer of its
        // own before it is painted.
        ok = av_frame_make_writable(frame) >= 0;
        // Runs from 16 to 216: with 10 frames, frame 3 gets 16 + 600 / 9 = 82. A single frame
        // divides by 1, not 0.
        const int level = 16 + (200 * i) / (frames > 1 ? frames - 1 : 1);
        for (int y = 0; ok && y < height; ++y)
            for (int x = 0; x < width; ++x) frame->data[0][y * frame->linesize[0] + x] = uint8_t(level);
        // The two colour planes have half the width and height, and 128 is neutral, which leaves
        // pure grey. Rows are stepped by linesize because they may be padded.
        for (int p = 1; ok && p < 3; ++p)
            for (int y = 0; y < height / 2; ++y)
                for (int x = 0; x < width / 2; ++x) frame->data[p][y * frame->linesize[p] + x] = 128;
        frame->pts = i;
        ok = ok && avcodec_send_frame(codec, frame) >= 0 && drain(codec, format, stream, packet);
    }
    // A null frame flushes the encoder, so packets it held back are written before the trailer.
    ok = ok && avcodec_send_frame(codec, nullptr) >= 0 && drain(codec, format, stream, packet);
    ok = ok && av_write_trailer(format) >= 0;
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&codec);
    if (format->pb) avio_closep(&format->pb);
    avformat_free_context(format);
    return ok;
}

// The video is written to scratchPath itself and deleted once its bytes are in memory.
std::string TinyMp4Bytes(const std::string& scratchPath, int width, int height, int frames) {
    if (!MakeTinyMp4(scratchPath, width, height, frames)) return {};
    std::ifstream in(scratchPath, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::remove(scratchPath.c_str());
    return bytes;
}
