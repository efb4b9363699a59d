#pragma once
// The runtime's one seedable random source (PCG32), the same sequence on every machine.

#include <cstdint>
#include <string_view>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 0x853c49e6748fea9bULL) { setSeed(seed); }
    void setSeed(uint64_t seed);
    uint64_t seed() const { return seed_; }
    // How many times it has been seeded: each seeding starts its sequence, and its streams, over.
    uint64_t seedings() const { return seedings_; }

    // A source of its own for one purpose, from this one's seed and the purpose's name: the same
    // sequence for the same seed, whatever else draws from this one.
    Random stream(std::string_view purpose) const;

    // Integer in [min, max); min when the range is empty.
    int range(int min, int max);
    // Float in [min, max], both ends included.
    float range(float min, float max);
    // Float in [0, 1].
    float value();
    uint32_t next();

private:
    uint64_t seed_ = 0;
    uint64_t seedings_ = 0;
    uint64_t state_ = 0;
    uint64_t inc_ = 0;
};

}  // namespace engine
