#pragma once
// The runtime's one seedable random source (PCG32), the same sequence on every machine.

#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 0x853c49e6748fea9bULL) { setSeed(seed); }
    void setSeed(uint64_t seed);

    // Integer in [min, max); min when the range is empty.
    int range(int min, int max);
    // Float in [min, max], both ends included.
    float range(float min, float max);
    // Float in [0, 1].
    float value();
    uint32_t next();

private:
    uint64_t state_ = 0;
    uint64_t inc_ = 0;
};

}  // namespace engine
