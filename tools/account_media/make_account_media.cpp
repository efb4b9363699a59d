// Makes the maker's account video and icon that the menu's promotion panel shows before (or
// without) any promoted app: a short looping clip of a rainbow sweeping over the loading screen's
// purple sky with a white star hopping along it, and a matching round icon.
//
//   tools/make-account-media.sh   (writes assets/promo_account.mp4 and assets/promo_account_icon.png)

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "support/mp4_maker.h"

namespace {

constexpr float kPi = 3.14159265f;
constexpr int kFps = 30;
constexpr int kFrames = 90;  // three seconds, looping

struct Rgb {
    float r, g, b;
};

Rgb mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// The six bands of the rainbow, outside in.
Rgb band(int i) {
    static const Rgb kBands[] = {{0.95f, 0.25f, 0.3f}, {1.0f, 0.6f, 0.2f}, {1.0f, 0.9f, 0.3f},
                                 {0.35f, 0.85f, 0.4f}, {0.3f, 0.6f, 1.0f}, {0.6f, 0.4f, 0.95f}};
    return kBands[i];
}

const Rgb kSkyTop{0.35f, 0.2f, 0.55f};
const Rgb kSkyBottom{0.95f, 0.5f, 0.8f};

// A point of the scene at (x, y) in 0..1 (y down) at phase t in 0..1.
Rgb scene(float x, float y, float t) {
    Rgb c = mix(kSkyTop, kSkyBottom, y);
    // The rainbow arc rises from the bottom centre; its bands ripple outwards as the clip plays.
    const float dx = (x - 0.5f) * 1.6f, dy = 1.1f - y;
    const float radius = std::sqrt(dx * dx + dy * dy);
    const float inner = 0.55f, width = 0.07f;
    const float reveal = std::sin(t * 2 * kPi) * 0.06f;
    if (radius > inner && radius < inner + 6 * width + reveal) {
        const int i = std::clamp(int((radius - inner) / width), 0, 5);
        c = mix(c, band(5 - i), 0.9f);
    }
    // The star hops along the arc's top, left to right and round again.
    const float angle = kPi * (1 - t);
    const float sx = 0.5f + std::cos(angle) * (inner + 3 * width) / 1.6f;
    const float sy = 1.1f - std::sin(angle) * (inner + 3 * width) - 0.08f * std::abs(std::sin(t * 6 * kPi));
    const float ex = (x - sx) * 1.78f, ey = y - sy;
    if (ex * ex + ey * ey < 0.006f) c = {1, 1, 1};
    return c;
}

uint8_t byte(float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); }

void paintFrame(int index, int width, int height, uint8_t* rgb) {
    const float t = float(index) / float(kFrames);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgb c = scene((float(x) + 0.5f) / float(width), (float(y) + 0.5f) / float(height), t);
            uint8_t* p = rgb + (size_t(y) * size_t(width) + size_t(x)) * 3;
            p[0] = byte(c.r), p[1] = byte(c.g), p[2] = byte(c.b);
        }
}

bool writeIcon(const std::string& path, int size) {
    std::string rgba(size_t(size) * size_t(size) * 4, '\0');
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float u = (float(x) + 0.5f) / float(size) - 0.5f, v = (float(y) + 0.5f) / float(size) - 0.5f;
            const float r = std::sqrt(u * u + v * v);
            Rgb c = mix(kSkyTop, kSkyBottom, (float(y) + 0.5f) / float(size));
            if (r > 0.28f && r < 0.46f && v < 0.1f) c = band(std::clamp(int((0.46f - r) / 0.03f), 0, 5));
            if (u * u + (v + 0.02f) * (v + 0.02f) < 0.012f) c = {1, 1, 1};
            uint8_t* p = reinterpret_cast<uint8_t*>(rgba.data()) + (size_t(y) * size_t(size) + size_t(x)) * 4;
            p[0] = byte(c.r), p[1] = byte(c.g), p[2] = byte(c.b);
            p[3] = r < 0.5f ? 255 : 0;
        }
    return stbi_write_png(path.c_str(), size, size, 4, rgba.data(), size * 4) != 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : "assets";
    if (!MakeMp4(folder + "/promo_account.mp4", 192, 108, kFrames, kFps, paintFrame)) {
        std::fprintf(stderr, "make_account_media: the video could not be written to %s\n", folder.c_str());
        return 1;
    }
    if (!writeIcon(folder + "/promo_account_icon.png", 64)) {
        std::fprintf(stderr, "make_account_media: the icon could not be written to %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
