#pragma once
// A texture made at run time: width, height, RGB or RGBA bytes, with or without mipmaps.
// Pixels are stored row by row from the bottom row up; apply() marks the pixels as final so a
// renderer uploads them (version() changes). Textures are shared by handle (TextureHandle).

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/render/color.h"

namespace engine {

enum class TextureFormat { RGB24, RGBA32 };
// How a renderer samples between texels: Point takes the nearest one (a palette of flat colours
// sampled at its cells' centres looks the same and costs a software renderer far less), Bilinear
// blends the four around.
enum class FilterMode { Point, Bilinear };

class Texture2D {
public:
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipmaps = true);
    static std::shared_ptr<Texture2D> create(int width, int height, TextureFormat format = TextureFormat::RGBA32,
                                             bool mipmaps = true);

    int width() const { return width_; }
    int height() const { return height_; }
    TextureFormat format() const { return format_; }
    int channels() const { return format_ == TextureFormat::RGB24 ? 3 : 4; }
    bool mipmaps() const { return mipmaps_; }
    FilterMode filterMode() const { return filterMode_; }
    // Takes effect at the next apply().
    void setFilterMode(FilterMode mode) { filterMode_ = mode; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    // Changes size and format; the pixels become black (transparent for RGBA). False on a bad size.
    bool reinitialize(int width, int height, TextureFormat format, bool mipmaps);

    Color getPixel(int x, int y) const;  // clamped to the edges
    void setPixel(int x, int y, Color color);
    std::vector<Color> getPixels() const;
    // Exactly width × height colours, bottom row first; anything else is refused with a log line.
    bool setPixels(std::span<const Color> pixels);
    void fill(Color color);

    // Raw bytes in the texture's format (width × height × channels), bottom row first.
    std::span<const uint8_t> rawTextureData() const { return pixels_; }
    bool loadRawTextureData(std::span<const uint8_t> bytes);
    // The same from rows stored top row first (screen captures, decoded video frames).
    bool loadTopDownPixels(std::span<const uint8_t> bytes);

    // Decodes a PNG, JPEG or GIF (first frame) and takes its size; RGBA when the image has alpha.
    // On a bad file the texture is left as it was and the reason is logged.
    bool loadImage(std::span<const uint8_t> encoded);
    // The pixels as a PNG file's bytes; empty on failure.
    std::vector<uint8_t> encodeToPNG() const;

    void apply() { ++version_; }
    uint64_t version() const { return version_; }

private:
    size_t offset(int x, int y) const;

    int width_ = 0, height_ = 0;
    TextureFormat format_;
    bool mipmaps_;
    FilterMode filterMode_ = FilterMode::Bilinear;
    uint64_t version_ = 0;
    std::string name_;
    std::vector<uint8_t> pixels_;
};

using TextureHandle = std::shared_ptr<Texture2D>;

}  // namespace engine
