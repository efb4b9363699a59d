#pragma once
// Random sources of their own, one per purpose, seeded from the runtime's random source: what a
// purpose draws depends on the seed and on its own draws only, so a sound or an animation drawing
// numbers elsewhere does not change it.
//
//   engine::Random& dice = runtime().system<engine::RandomStreams>().stream("track");

#include <cstdint>
#include <string>
#include <string_view>
#include <deque>

#include "platform/engine/random.h"
#include "platform/engine/runtime.h"

namespace engine {

class RandomStreams : public RuntimeSystem {
public:
    explicit RandomStreams(Runtime& runtime) : runtime_(runtime) {}

    // The stream for `purpose`, made on first use; it starts over whenever the runtime's source is
    // seeded again, as the source itself does.
    Random& stream(std::string_view purpose);

private:
    struct Stream {
        std::string purpose;
        uint64_t seedings;  // of the runtime's source, when this stream was started
        Random random;
    };
    Runtime& runtime_;
    std::deque<Stream> streams_;  // a stream stays where it is while others are added
};

}  // namespace engine
