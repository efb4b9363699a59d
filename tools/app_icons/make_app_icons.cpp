// Makes the game's icons that desktop notifications carry: a white unicorn head with a golden
// horn on a round pink-to-violet badge. icon_0 is the small icon (the sender's), icon_1 the large
// picture beside the text.
//
//   tools/make-app-icons.sh   (writes assets/icons/icon_0.png and assets/icons/icon_1.png)

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace {

struct Rgba {
    float r, g, b, a;
};

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Signed distances (negative inside) in a square of side 1, y down.
float circle(float x, float y, float cx, float cy, float radius) { return std::hypot(x - cx, y - cy) - radius; }

float ellipse(float x, float y, float cx, float cy, float rx, float ry) {
    const float k = std::hypot((x - cx) / rx, (y - cy) / ry);
    return (k - 1) * std::min(rx, ry);
}

// A triangle given by its corners, counter-clockwise or not.
float triangle(float x, float y, float ax, float ay, float bx, float by, float cx, float cy) {
    auto edge = [&](float px, float py, float qx, float qy) {
        const float ex = qx - px, ey = qy - py;
        const float t = clamp01(((x - px) * ex + (y - py) * ey) / (ex * ex + ey * ey));
        const float dx = x - px - ex * t, dy = y - py - ey * t;
        return std::make_pair(std::hypot(dx, dy), ex * (y - py) - ey * (x - px));
    };
    auto [d0, s0] = edge(ax, ay, bx, by);
    auto [d1, s1] = edge(bx, by, cx, cy);
    auto [d2, s2] = edge(cx, cy, ax, ay);
    const bool inside = (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
    const float d = std::min({d0, d1, d2});
    return inside ? -d : d;
}

// A convex quadrilateral with its corners in clockwise order on screen (y down).
float quad(float x, float y, const float (&p)[8]) {
    float d = -1;
    for (int i = 0; i < 4; ++i) {
        const float ax = p[2 * i], ay = p[2 * i + 1], bx = p[(2 * i + 2) % 8], by = p[(2 * i + 3) % 8];
        const float ex = bx - ax, ey = by - ay, length = std::hypot(ex, ey);
        d = std::max(d, (ex * (y - ay) - ey * (x - ax)) / -length);
    }
    return d;
}

Rgba over(Rgba below, Rgba above, float coverage) {
    const float a = above.a * coverage;
    const float outA = a + below.a * (1 - a);
    if (outA <= 0) return {0, 0, 0, 0};
    auto channel = [&](float top, float bottom) { return (top * a + bottom * below.a * (1 - a)) / outA; };
    return {channel(above.r, below.r), channel(above.g, below.g), channel(above.b, below.b), outA};
}

Rgba pixel(float x, float y, float pixelSize) {
    auto cover = [&](float distance) { return clamp01(0.5f - distance / pixelSize); };
    Rgba out{0, 0, 0, 0};
    // The badge: pink at the top left to violet at the bottom right.
    const float t = clamp01((x + y) * 0.5f);
    out = over(out, {0.98f - 0.4f * t, 0.55f - 0.25f * t, 0.8f + 0.15f * t, 1}, cover(circle(x, y, 0.5f, 0.5f, 0.48f)));
    // The head in profile, looking left: skull, muzzle, neck and an ear.
    const Rgba white{1, 1, 1, 1};
    const float head = std::min({ellipse(x, y, 0.52f, 0.44f, 0.19f, 0.15f), ellipse(x, y, 0.35f, 0.56f, 0.12f, 0.09f),
                                 quad(x, y, {0.5f, 0.5f, 0.7f, 0.4f, 0.8f, 0.88f, 0.54f, 0.88f}),
                                 triangle(x, y, 0.6f, 0.32f, 0.65f, 0.19f, 0.69f, 0.35f)});
    out = over(out, white, cover(head));
    // The horn, golden, pointing up and forward.
    out = over(out, {1.0f, 0.8f, 0.25f, 1}, cover(triangle(x, y, 0.44f, 0.31f, 0.52f, 0.3f, 0.36f, 0.08f)));
    // The mane down the back of the neck, in the badge's violet.
    float mane = 1;
    for (int i = 0; i < 5; ++i)
        mane = std::min(mane, circle(x, y, 0.68f + 0.035f * float(i), 0.3f + 0.13f * float(i), 0.065f));
    out = over(out, {0.55f, 0.3f, 0.9f, 1}, cover(std::max(mane, circle(x, y, 0.5f, 0.5f, 0.48f))));
    // The eye.
    out = over(out, {0.2f, 0.12f, 0.3f, 1}, cover(circle(x, y, 0.45f, 0.44f, 0.025f)));
    return out;
}

bool write(const std::string& path, int size) {
    std::vector<unsigned char> rgba(size_t(size) * size_t(size) * 4);
    const int samples = 4;  // per axis, for smooth edges at small sizes
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < samples; ++sy)
                for (int sx = 0; sx < samples; ++sx) {
                    const Rgba c = pixel((float(px) + (float(sx) + 0.5f) / samples) / float(size),
                                         (float(py) + (float(sy) + 0.5f) / samples) / float(size), 1.0f / float(size));
                    r += c.r * c.a, g += c.g * c.a, b += c.b * c.a, a += c.a;
                }
            unsigned char* p = &rgba[(size_t(py) * size_t(size) + size_t(px)) * 4];
            const float n = float(samples * samples);
            p[0] = (unsigned char)std::lround(a > 0 ? 255 * r / a : 0);
            p[1] = (unsigned char)std::lround(a > 0 ? 255 * g / a : 0);
            p[2] = (unsigned char)std::lround(a > 0 ? 255 * b / a : 0);
            p[3] = (unsigned char)std::lround(255 * a / n);
        }
    return stbi_write_png(path.c_str(), size, size, 4, rgba.data(), size * 4) != 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_app_icons ASSETS_FOLDER\n");
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/icons";
    if (!write(folder + "/icon_0.png", 64) || !write(folder + "/icon_1.png", 256)) {
        std::fprintf(stderr, "make_app_icons: cannot write into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
