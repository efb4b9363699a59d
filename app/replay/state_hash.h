#pragma once
// A fingerprint of what a player would call the game's state, in four parts so a replay that
// drifts can say where: the run state, the runner's placement, the track's placement and the
// balances. Exact bits: the same inputs on the same build give the same hashes.

#include <array>
#include <cstdint>
#include <string_view>

namespace engine {
class Runtime;
}

struct StateHash {
    static constexpr std::array<std::string_view, 4> kParts = {"run state", "runner", "track", "balances"};
    std::array<uint64_t, 4> parts{};
    bool operator==(const StateHash&) const = default;
};

StateHash hashState(engine::Runtime& runtime);
