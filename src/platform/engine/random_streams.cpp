/*
 * Finds a purpose's generator by a linear search, adds it when absent, and restarts it in place
 * once the source's seeding count has moved on, so references handed out earlier still point at
 * it.
 */
#include "platform/engine/random_streams.h"

namespace engine {

Random& RandomStreams::stream(std::string_view purpose) {
    const Random& source = runtime_.random();
    for (Stream& s : streams_)
        if (s.purpose == purpose) {
            // Counts are compared, not seeds, so seeding again with the same value also restarts
            // the stream.
            if (s.seedings != source.seedings()) s = {s.purpose, source.seedings(), source.stream(purpose)};
            return s.random;
        }
    streams_.push_back({std::string(purpose), source.seedings(), source.stream(purpose)});
    return streams_.back().random;
}

}  // namespace engine
