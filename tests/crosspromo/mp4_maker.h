#pragma once
// Tiny MP4 files for tests, encoded on the spot with FFmpeg's MPEG-4 Visual encoder: `frames`
// frames of `width` × `height`, frame i filled with a grey level that rises with i.

#include <string>

// Writes the video to `path`; false when the encoder is missing or writing failed.
bool MakeTinyMp4(const std::string& path, int width = 32, int height = 16, int frames = 10, int fps = 10);

// The same video's bytes ("" on failure), made in a scratch file beside `scratchPath`.
std::string TinyMp4Bytes(const std::string& scratchPath, int width = 32, int height = 16, int frames = 10);
