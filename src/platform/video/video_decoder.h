#pragma once
// Reads the frames of a local video file (MP4 and the other containers FFmpeg knows) one after
// the other as RGB rows, top row first. Opening or decoding a damaged file fails with a log line.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace platform {

class VideoDecoder {
public:
    VideoDecoder();
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // Opens the file's first video stream; false (with a log line) when it cannot.
    bool open(const std::string& path);
    void close();
    bool isOpen() const;

    int width() const;
    int height() const;
    // Seconds one frame stays on screen (from the stream's frame rate; 1/30 when it has none).
    double frameDuration() const;

    // Decodes the next frame into rgb(); false at the end of the stream or on a decoding error.
    bool nextFrame();
    // Starts again from the first frame.
    bool rewind();
    // The last decoded frame: width × height × 3 bytes, top row first.
    std::span<const uint8_t> rgb() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace platform
