#pragma once
// Small MP4 files made on the spot with FFmpeg's MPEG-4 Visual encoder, for tests, benchmarks and
// the game's own generated media. Frames are painted as RGB rows, top row first.

#include <cstdint>
#include <functional>
#include <string>

// Paints frame `index` of a `width` × `height` video into `rgb` (width × height × 3 bytes).
using FramePainter = std::function<void(int index, int width, int height, uint8_t* rgb)>;

// Writes a video of `frames` frames at `fps` to `path`; false when the encoder is missing or
// writing failed.
bool MakeMp4(const std::string& path, int width, int height, int frames, int fps, const FramePainter& paint);

// A tiny video whose frame i is filled with a grey level that rises with i.
bool MakeTinyMp4(const std::string& path, int width = 32, int height = 16, int frames = 10, int fps = 10);

// The same video's bytes ("" on failure), made in a scratch file beside `scratchPath`.
std::string TinyMp4Bytes(const std::string& scratchPath, int width = 32, int height = 16, int frames = 10);

// A video's file bytes ("" on failure), made in `scratchPath` and removed again.
std::string Mp4Bytes(const std::string& scratchPath, int width, int height, int frames, int fps,
                     const FramePainter& paint);

// A video that starts at `width` × `height` and after `frames` frames goes on at `laterWidth` ×
// `laterHeight` for as many more ("" on failure): a bare MPEG-4 stream, as a downloaded file may be.
std::string ResizingVideoBytes(const std::string& scratchPath, int width, int height, int laterWidth, int laterHeight,
                               int frames);
