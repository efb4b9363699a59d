/*
 * Keeps a 64-bit state that next() advances and scrambles into 32 bits, on which the integer and
 * float draws are built. setSeed() starts the sequence over, and stream() derives a separate
 * generator from the stored seed and a name, not from the current state.
 */
#include "platform/engine/random.h"

namespace engine {

void Random::setSeed(uint64_t seed) {
    seed_ = seed;
    ++seedings_;
    state_ = 0;
    // The increment must be odd for the state to run through its full period: seed 5 gives 11.
    inc_ = (seed << 1u) | 1u;
    next();
    state_ += seed;
    next();
}

Random Random::stream(std::string_view purpose) const {
    uint64_t hash = 0xcbf29ce484222325ULL;  // FNV-1a
    for (const char c : purpose) hash = (hash ^ uint8_t(c)) * 0x100000001b3ULL;
    // splitmix64's finaliser, so nearby seeds give unrelated streams.
    uint64_t z = seed_ ^ hash;
    z = (z ^ (z >> 30u)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27u)) * 0x94d049bb133111ebULL;
    return Random(z ^ (z >> 31u));
}

uint32_t Random::next() {
    const uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    const auto shifted = uint32_t(((old >> 18u) ^ old) >> 27u);
    const auto rot = uint32_t(old >> 59u);
    // With rot 0 the mask makes the left shift 0 as well; a shift by 32 would be undefined.
    return (shifted >> rot) | (shifted << ((-rot) & 31u));
}

int Random::range(int min, int max) {
    if (max <= min) return min;
    const uint64_t span = uint64_t(int64_t(max) - int64_t(min));
    // Rejection keeps the draw uniform for spans that do not divide 2^32.
    const uint64_t limit = (uint64_t(1) << 32) - ((uint64_t(1) << 32) % span);
    uint64_t r;
    // For a span of 10 the limit is 4294967290, so the top 6 values are drawn again.
    do r = next(); while (r >= limit);
    return int(int64_t(min) + int64_t(r % span));
}

float Random::value() { return float(next() >> 8) / float((1u << 24) - 1); }

float Random::range(float min, float max) { return min + (max - min) * value(); }

}  // namespace engine
