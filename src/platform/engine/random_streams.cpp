#include "platform/engine/random_streams.h"

namespace engine {

Random& RandomStreams::stream(std::string_view purpose) {
    const Random& source = runtime_.random();
    for (Stream& s : streams_)
        if (s.purpose == purpose) {
            if (s.seed != source.seed()) s = {s.purpose, source.seed(), source.stream(purpose)};
            return s.random;
        }
    streams_.push_back({std::string(purpose), source.seed(), source.stream(purpose)});
    return streams_.back().random;
}

}  // namespace engine
