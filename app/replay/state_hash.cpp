/*
 * Reduces the game state to four 64-bit hashes, each in the slot that StateHash::kParts names. Fnv
 * chains values in call order, so reordering, adding or dropping a value changes the hash and old
 * recordings stop matching. hashState reads the run state, two scene objects and the stored
 * balances.
 */
#include "replay/state_hash.h"

#include <cstring>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/runtime.h"
#include "platform/settings/settings.h"
#include "run/game_constant_values.h"

namespace {

// FNV-1a over the bytes of each value.
class Fnv {
public:
    template <class T>
    Fnv& add(const T& value) {
        // Works on raw bytes, so 0.0f and -0.0f hash differently; a type with padding needs its
        // own overload, field by field.
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (unsigned char b : bytes) hash_ = (hash_ ^ b) * 0x100000001b3ULL;
        return *this;
    }
    Fnv& add(const engine::vec3& v) { return add(v.x).add(v.y).add(v.z); }
    Fnv& add(const engine::quat& q) { return add(q.x).add(q.y).add(q.z).add(q.w); }
    uint64_t value() const { return hash_; }

private:
    uint64_t hash_ = 0xcbf29ce484222325ULL;
};

uint64_t placement(const engine::GameObject* o) {
    Fnv h;
    // A missing object gives the bare starting value, so its appearance or loss shows up as a
    // difference.
    if (o) h.add(o->transform().position()).add(o->transform().rotation()).add(o->activeInHierarchy());
    return h.value();
}

}  // namespace

StateHash hashState(engine::Runtime& runtime) {
    using G = GameConstantValues;
    StateHash s;
    s.parts[0] = Fnv()
                     .add(G::GameSpeed).add(G::IsGameStarted).add(G::IsPlayerDead).add(G::CurrentCoinsCount)
                     .add(G::IsToturial).add(G::MagnetPowerTime).add(G::ScoreBooster).add(G::ScoreBoosterTime)
                     .add(G::CurrentScore).add(G::SaveMeCount).add(G::TotalCarrots).add(G::BestScore)
                     .add(G::AppleCount).add(G::RunOnHold)
                     .value();
    s.parts[1] = placement(runtime.findWithTag("Player"));
    s.parts[2] = placement(runtime.find("Track"));
    const platform::Settings& stored = platform::Settings::current();
    Fnv balances;
    for (const char* key : {"TotalCoins", "TotalApples", "TotalCarrots", "BestScore"}) balances.add(stored.getInt(key));
    s.parts[3] = balances.value();
    return s;
}
