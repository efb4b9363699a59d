#include "scenes/models/ground_textures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

namespace {

using engine::vec2;
using engine::vec3;

constexpr int kSize = 64;  // texels along each side of every detail texture

uint32_t hash(int x, int y, uint32_t seed) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}
float random01(int x, int y, uint32_t seed) { return float(hash(x, y, seed) & 0xffffff) / float(0xffffff); }

// Smooth value noise in [0, 1] on a lattice of `cells` cells across the texture, wrapping at its edges.
float noise(float u, float v, int cells, uint32_t seed) {
    const float x = u * float(cells), y = v * float(cells);
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const float fx = x - float(x0), fy = y - float(y0);
    auto at = [&](int i, int j) { return random01(((i % cells) + cells) % cells, ((j % cells) + cells) % cells, seed); };
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return a + (b - a) * sy;
}

// Two octaves, centred on 0, within about ±1.
float grain(float u, float v, int cells, uint32_t seed) {
    return (noise(u, v, cells, seed) - 0.5f) * 1.4f + (noise(u, v, cells * 4, seed + 7) - 0.5f) * 0.6f;
}

// A texture of `shade(u, v)` (0.5 leaves the surface's colour as it is).
engine::TextureHandle paint(const std::string& name, const std::function<vec3(float, float)>& shade) {
    auto texture = engine::Texture2D::create(kSize, kSize, engine::TextureFormat::RGB24, true);
    texture->setName(name);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const vec3 c = glm::clamp(shade((float(x) + 0.5f) / kSize, (float(y) + 0.5f) / kSize), vec3(0), vec3(1));
            texture->setPixel(x, y, {c.x, c.y, c.z, 1});
        }
    texture->apply();
    return texture;
}

// Scattered specks: 1 inside one of `count` random dots of `radius` (in texture widths), else 0.
float specks(float u, float v, int count, float radius, uint32_t seed) {
    for (int i = 0; i < count; ++i) {
        float du = std::abs(u - random01(i, 0, seed)), dv = std::abs(v - random01(i, 1, seed));
        du = std::min(du, 1 - du);
        dv = std::min(dv, 1 - dv);
        if (du * du + dv * dv < radius * radius) return 1;
    }
    return 0;
}

vec3 grey(float value) { return vec3(value); }

}  // namespace

GroundTextures makeGroundTextures(std::string_view scenery, float laneWidth) {
    if (scenery == "city") {
        // Asphalt across one lane, 2.5 units along: half a worn white line at each edge, so two
        // lanes side by side share a whole one.
        auto asphalt = paint("Asphalt", [](float u, float v) {
            float value = 0.5f + 0.05f * grain(u, v, 8, 1) + 0.04f * (random01(int(u * kSize), int(v * kSize), 2) - 0.5f);
            value -= 0.08f * specks(u, v, 10, 0.012f, 3);
            const bool line = u < 0.035f || u > 0.965f;
            return grey(line ? 0.9f + 0.08f * grain(u, v, 8, 6) : value);
        });
        // Square slabs of one unit, two by two, with dark joints.
        auto paving = paint("Paving", [](float u, float v) {
            const int slab = int(u * 2) + 2 * int(v * 2);
            const float su = std::fmod(u * 2, 1.f), sv = std::fmod(v * 2, 1.f);
            const bool joint = su < 0.04f || su > 0.96f || sv < 0.04f || sv > 0.96f;
            const float value = 0.5f + 0.05f * (random01(slab, 0, 4) - 0.5f) + 0.03f * grain(u, v, 8, 5);
            return grey(joint ? 0.42f : value);
        });
        return {{asphalt, {laneWidth, 2.5f}}, {paving, {2, 2}}};
    }
    if (scenery == "forest") {
        // Trodden earth with dark needles and a few pale stones.
        auto earth = paint("ForestPath", [](float u, float v) {
            float value = 0.5f + 0.09f * grain(u, v, 4, 11);
            value -= 0.12f * specks(u, v, 18, 0.018f, 12);
            value += 0.12f * specks(u, v, 5, 0.025f, 13);
            return vec3(value * 1.02f, value, value * 0.96f);
        });
        // Moss and fallen needles: patches of light and shade, darker flecks.
        auto floor = paint("ForestFloor", [](float u, float v) {
            const float patch = grain(u, v, 3, 21);
            float value = 0.5f + 0.1f * patch - 0.1f * specks(u, v, 30, 0.012f, 22);
            return vec3(value * (1 - 0.06f * patch), value * (1 + 0.05f * patch), value);
        });
        return {{earth, {laneWidth, laneWidth}}, {floor, {3, 3}}};
    }
    // A dirt path with pebbles, and grass in tufts of light and shade.
    auto dirt = paint("DirtPath", [](float u, float v) {
        float value = 0.5f + 0.07f * grain(u, v, 4, 31);
        value += 0.14f * specks(u, v, 8, 0.02f, 32) - 0.08f * specks(u, v, 12, 0.012f, 33);
        return grey(value);
    });
    auto grass = paint("Grass", [](float u, float v) {
        const float tufts = grain(u, v, 6, 41);
        const float blades = noise(u * 3, v, 48, 42) - 0.5f;
        const float value = 0.5f + 0.08f * tufts + 0.07f * blades;
        return vec3(value * (1 + 0.04f * tufts), value, value * (1 - 0.04f * tufts));
    });
    return {{dirt, {laneWidth, laneWidth}}, {grass, {3, 3}}};
}

GroundDetail makeWaterDetail(float laneWidth) {
    // Crests along the track, two to a lane, bending as they go; the current carries them and
    // the glints across the lanes.
    auto water = paint("Water", [](float u, float v) {
        const float ripple = std::sin(6.2831853f * (2 * u + 0.3f * std::sin(6.2831853f * v)));
        const float value =
            0.5f + 0.09f * ripple + 0.04f * grain(u, v, 4, 51) + 0.25f * specks(u, v, 6, 0.015f, 52);
        return vec3(value * 0.95f, value, value * 1.05f);
    });
    return {water, {laneWidth, 2}, {0.3f, 0}};
}
